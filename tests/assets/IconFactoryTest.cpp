#include <gtest/gtest.h>

#include "assets/IconFactory.h"

namespace rollway {
namespace {

// The desktop shows the icon at many sizes; at each, a clear rounded outline with the red ball in
// the middle, and nothing left undrawn inside.
TEST(IconFactoryTest, EverySizeIsARoundedSquareWithTheBallInTheMiddle) {
  for (int size : {16, 48, 64, 256}) {
    SCOPED_TRACE(size);
    const platform::Image icon = IconFactory::Icon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size * size * 4));
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_EQ(icon.Pixel(x, y).a, 0) << "a clear corner at " << x << "," << y;
    }
    const glm::u8vec4 ball = icon.Pixel(size / 2, size * 56 / 100);
    EXPECT_EQ(ball.a, 255);
    EXPECT_GT(ball.r, 2 * ball.g) << "red";
    const glm::u8vec4 sky = icon.Pixel(size / 2, size / 10);
    EXPECT_EQ(sky.a, 255);
    EXPECT_GT(sky.b, sky.r) << "blue";
  }
  EXPECT_EQ(IconFactory::Icon(2).width, 16) << "no smaller than 16";
}

}  // namespace
}  // namespace rollway
