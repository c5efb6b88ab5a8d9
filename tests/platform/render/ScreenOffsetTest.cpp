#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "RenderFixture.h"

namespace platform::testing {
namespace {

// A shake moves the picture of the world by the camera's screen offset, and leaves no edge of the
// screen uncovered while it does.
TEST_F(RenderTest, AScreenOffsetMovesThePictureAndKeepsEveryEdgeCovered) {
  Camera& camera = AddCamera({0, 0, 0});
  // A wall that just fills the view: the near face 9.5 ahead, a little wider and taller than the
  // view there.
  const float halfHeight = 9.5f * std::tan(glm::radians(camera.fieldOfView / 2)) + 0.05f;
  const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
  AddBox("wall", {0, 0, 10}, {2 * halfHeight * aspect, 2 * halfHeight, 1}, Colored({0.2f, 0.2f, 0.9f, 1}));
  AddBox("mark", {0, 0, 8}, {1, 1, 1}, Colored({1, 0, 0, 1}));
  const auto wall = [](glm::u8vec4 p) { return p.b > 100 && p.r < 100; };
  const Image still = Frame();
  const glm::vec2 before = Centroid(still, Whole(still), Reddish);

  for (const glm::vec2 offset : {glm::vec2(12, 0), glm::vec2(0, -9), glm::vec2(-7, 10)}) {
    SCOPED_TRACE(offset.x);
    SCOPED_TRACE(offset.y);
    camera.screenOffset = offset;
    const Image moved = Draw();
    const glm::vec2 after = Centroid(moved, Whole(moved), Reddish);
    EXPECT_NEAR(after.x - before.x, offset.x, 1.5f);
    EXPECT_NEAR(after.y - before.y, offset.y, 1.5f);
    const float w = static_cast<float>(kSize.x), h = static_cast<float>(kSize.y);
    for (const Rect edge : {Rect{0, 0, w, 1}, Rect{0, h - 1, w, 1}, Rect{0, 0, 1, h}, Rect{w - 1, 0, 1, h}}) {
      const int length = static_cast<int>(edge.width * edge.height);
      EXPECT_EQ(CountPixels(moved, edge, wall), length) << "an edge at " << edge.x << ", " << edge.y;
    }
  }
}

}  // namespace
}  // namespace platform::testing
