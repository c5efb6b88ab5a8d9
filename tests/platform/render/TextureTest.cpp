#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

TEST(TextureTest, PixelsMustFillTheSizeExactly) {
  Log::SetEcho(false);
  const TextureRef texture = Texture::Create("two", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Pixel(1, 0), glm::u8vec4(5, 6, 7, 8));

  EXPECT_EQ(Texture::Create("short", 2, 2, {1, 2, 3, 4}), nullptr);
  EXPECT_EQ(Texture::Create("empty", 0, 1, {}), nullptr);
}

TEST(TextureTest, CoverageKeepsOneBytePerPixelAndReadsAsWhite) {
  Log::SetEcho(false);
  const TextureRef texture = Texture::CreateCoverage("coverage", 3, 1, {0, 128, 255});
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->PixelFormat(), Texture::Format::Coverage8);
  EXPECT_EQ(texture->Pixels().size(), 3u);
  EXPECT_EQ(texture->Pixel(0, 0), glm::u8vec4(255, 255, 255, 0));
  EXPECT_EQ(texture->Pixel(1, 0), glm::u8vec4(255, 255, 255, 128));

  EXPECT_EQ(Texture::CreateCoverage("four bytes a pixel", 1, 1, {1, 2, 3, 4}), nullptr);
  EXPECT_EQ(Texture::CreateCoverage("empty", 1, 0, {}), nullptr);
}

TEST(TextureTest, ADeferredTextureIsPaintedOnceWhenFirstReadAndAlwaysFillsItsSize) {
  Log::SetEcho(false);
  Log::ClearCaptured();
  int painted = 0;
  const TextureRef texture = Texture::Deferred("later", 2, 1, [&painted] {
    ++painted;
    return std::vector<std::uint8_t>{1, 2, 3, 4};  // half the pixels it needs
  });
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(painted, 0);

  EXPECT_EQ(texture->Pixel(0, 0), glm::u8vec4(1, 2, 3, 4));
  EXPECT_EQ(texture->Pixel(1, 0), glm::u8vec4(0, 0, 0, 0));
  EXPECT_EQ(texture->Pixels().size(), 8u);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(Log::TakeLines().size(), 1u);  // the short painting is an error
  EXPECT_EQ(Texture::Deferred("empty", 0, 1, [] { return std::vector<std::uint8_t>{}; }), nullptr);
}

}  // namespace
}  // namespace platform
