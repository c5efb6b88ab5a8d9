#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/MotionFeed.h"

namespace platform {
namespace {

using Orientation = MotionFeed::Orientation;

TEST(MotionFeedTest, ScreenAnglesNameTheQuarterTurnNearest) {
  const struct {
    int degrees;
    Orientation orientation;
  } cases[] = {{0, Orientation::Portrait},           {90, Orientation::Landscape},
               {180, Orientation::PortraitFlipped},  {270, Orientation::LandscapeFlipped},
               {-90, Orientation::LandscapeFlipped}, {360, Orientation::Portrait},
               {44, Orientation::Portrait},          {46, Orientation::Landscape},
               {-180, Orientation::PortraitFlipped}, {725, Orientation::Portrait}};
  for (const auto& c : cases) EXPECT_EQ(MotionFeed::FromScreenAngle(c.degrees), c.orientation) << c.degrees;
}

// The page's samples reach the game as the accelerometer's reading: a phone held in landscape with
// its right side up and tilted toward the screen's right steers right; nothing is said before the
// first sample, so a browser without the sensor leaves the next source to speak.
TEST(MotionFeedTest, SamplesBecomeTheReadingThroughInput) {
  constexpr float kG = 9.80665f;
  Engine engine;
  auto& input = engine.AddSystem(std::make_unique<Input>());
  auto& feed = input.AddTiltSource(std::make_unique<MotionFeed>());
  engine.Frame(1.0f / 60);
  EXPECT_EQ(input.Accelerometer(), Input::kRestingReading);

  // Landscape, right side up: the screen's right is the device's −y, so gravity pulling toward the
  // screen's right shows as a reaction along the device's +y.
  feed.Feed({0, 0.5f * kG, 0.8f * kG}, MotionFeed::FromScreenAngle(90));
  engine.Frame(1.0f / 60);
  EXPECT_NEAR(input.Accelerometer().x, 0.5f, 1e-5f);
  EXPECT_NEAR(input.Accelerometer().z, -0.8f, 1e-5f);

  // A sample a browser filled with nonsense steers nowhere wild.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  feed.Feed({nan, 1e30f, -1e30f}, Orientation::Portrait);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(input.Accelerometer(), glm::vec3(0, -Input::kMaxReading, Input::kMaxReading));
}

}  // namespace
}  // namespace platform
