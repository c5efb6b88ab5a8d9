#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "RenderFixture.h"

namespace platform::testing {
namespace {

// Held to the width of a 16:9 screen, an ultra-wide screen shows what a 16:9 one shows across, and
// nothing changes on a screen no wider than that.
TEST_F(RenderTest, AHeldWidthShowsNoMoreAcrossThanASixteenByNineScreen) {
  Camera& camera = AddCamera({0, 0, 0});
  // A point at the right edge of a 16:9 screen's view.
  const float across = std::tan(glm::radians(camera.fieldOfView / 2)) * 16 / 9;
  const glm::vec3 edge{across * 10, 0, 10};
  const auto xOn = [&](glm::vec2 screen, float hold) {
    camera.holdWidth = hold;
    return camera.WorldToScreenPoint(edge, screen, WorldBend{}).x / screen.x;
  };
  EXPECT_NEAR(xOn({1280, 720}, 0), 1, 1e-3f);
  EXPECT_NEAR(xOn({1280, 720}, 1), 1, 1e-3f) << "no wider than 16:9: as it was";
  EXPECT_NEAR(xOn({1080, 2340}, 1), xOn({1080, 2340}, 0), 1e-5f) << "a phone held upright: as it was";
  EXPECT_LT(xOn({2560, 1080}, 0), 0.9f) << "widened with the screen, the point is well inside";
  EXPECT_NEAR(xOn({2560, 1080}, 1), 1, 1e-3f) << "held: at the edge";
  const float half = xOn({2560, 1080}, 0.5f);
  EXPECT_GT(half, xOn({2560, 1080}, 0));
  EXPECT_LT(half, 1);
  camera.holdWidth = 1;
  EXPECT_LT(camera.VerticalFieldOfView(2560.0f / 1080), camera.fieldOfView);
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(16.0f / 9), camera.fieldOfView);
}

}  // namespace
}  // namespace platform::testing
