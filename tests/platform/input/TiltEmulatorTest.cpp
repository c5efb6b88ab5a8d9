/*
 * Steps a TiltEmulator by hand, with no engine or input system, and checks the x it reports
 * against worked-out values. Keys move the tilt at a fixed rate, so those tests count frames;
 * stick, pointer and motion sensor act at once, so one Poll is enough. Several tests also check
 * that an emulator with nothing to say returns no reading, which lets another source answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/TiltEmulator.h"

namespace platform {
namespace {

// With the default ramp of 2 g/s, a frame of 25 ms moves the key tilt by 0.05 g, so the default
// maximum of 0.5 g is ten frames (a quarter second) away from level.
constexpr float kFrame = 0.025f;
constexpr int kRampFrames = 10;

// The emulator's x after `frames` more frames.
float RunFrames(TiltEmulator& emulator, int frames) {
  std::optional<glm::vec3> reading;
  for (int i = 0; i < frames; ++i) reading = emulator.Poll(kFrame);
  // No reading counts as level, so a result of 0 does not tell a silent emulator from one held
  // level. Only the last poll's answer is returned.
  return reading ? reading->x : 0.0f;
}

struct RampCase {
  const char* name;
  std::vector<Key> held;
  // Two keys for the same side give 1 or -1, not double, and opposite keys cancel to 0.
  float expectedAtFull;  // in units of maxTilt
};

class TiltEmulatorRamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(TiltEmulatorRamp, ReachesItsTargetAfterTheRampTimeAndComesBackWhenReleased) {
  TiltEmulator emulator;
  // The frame counts are worked out from these two defaults; if either changes, stop here rather
  // than fail on every number below.
  ASSERT_EQ(emulator.maxTilt, 0.5f);
  ASSERT_EQ(emulator.rampRate, 2.0f);
  const float target = emulator.maxTilt * GetParam().expectedAtFull;
  for (Key key : GetParam().held) emulator.SetKeyHeld(key, true);

  EXPECT_NEAR(RunFrames(emulator, kRampFrames / 2), target / 2, 1e-5f) << "halfway";
  // Five frames and then four make nine: 9 * 0.05 = 0.45 g, or 0.9 of the maximum. The tenth must
  // land on the target without passing it.
  EXPECT_NEAR(RunFrames(emulator, kRampFrames / 2 - 1), target * 0.9f, 1e-5f)
      << "a frame short of the target";
  EXPECT_FLOAT_EQ(RunFrames(emulator, 1), target) << "after the ramp time";
  EXPECT_FLOAT_EQ(RunFrames(emulator, 20), target) << "stays at the target";

  for (Key key : GetParam().held) emulator.SetKeyHeld(key, false);
  EXPECT_NEAR(RunFrames(emulator, kRampFrames / 2), target / 2, 1e-5f) << "on the way back";
  RunFrames(emulator, kRampFrames / 2);
  // Asks for the key tilt itself, since RunFrames would return 0 for a missing reading as well.
  EXPECT_FLOAT_EQ(emulator.KeyTilt(), 0.0f) << "back to level after the ramp time";
  EXPECT_FALSE(emulator.Poll(kFrame).has_value()) << "an idle emulator leaves the reading to others";
}

INSTANTIATE_TEST_SUITE_P(Keys, TiltEmulatorRamp,
                         ::testing::Values(RampCase{"Right", {Key::Right}, 1}, RampCase{"D", {Key::D}, 1},
                                           RampCase{"Left", {Key::Left}, -1}, RampCase{"A", {Key::A}, -1},
                                           RampCase{"LeftAndA", {Key::Left, Key::A}, -1},
                                           RampCase{"LeftAndRight", {Key::Left, Key::Right}, 0},
                                           RampCase{"AAndD", {Key::A, Key::D}, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TiltEmulatorTest, ReversingSweepsThroughLevelAtTheRampRate) {
  TiltEmulator emulator;
  emulator.SetKeyHeld(Key::Right, true);
  RunFrames(emulator, 2 * kRampFrames);
  emulator.SetKeyHeld(Key::Right, false);
  emulator.SetKeyHeld(Key::Left, true);

  // From 0.5 g it takes ten frames down to level and ten more to -0.5 g. The earlier surplus of
  // ten frames at the maximum must not have been stored up, or the way back would take longer.
  EXPECT_NEAR(RunFrames(emulator, kRampFrames), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(RunFrames(emulator, kRampFrames), -emulator.maxTilt);
}

TEST(TiltEmulatorTest, ReportsADeviceRolledByTheTiltWithUnitGravity) {
  TiltEmulator emulator;
  emulator.SetKeyHeld(Key::Right, true);
  RunFrames(emulator, 2 * kRampFrames);
  const glm::vec3 reading = *emulator.Poll(kFrame);

  EXPECT_FLOAT_EQ(reading.x, 0.5f);
  EXPECT_FLOAT_EQ(reading.y, 0.0f);
  // The reading keeps length 1: with x = 0.5, z is -sqrt(1 - 0.25), about -0.87.
  EXPECT_FLOAT_EQ(reading.z, -std::sqrt(0.75f));
}

TEST(TiltEmulatorTest, StickAndPointerScaleToTheMaximumAndAddUpClamped) {
  TiltEmulator emulator;
  emulator.stickDeadZone = 0.2f;

  emulator.SetStick(0.1f);
  EXPECT_FALSE(emulator.Poll(kFrame).has_value()) << "inside the dead zone";
  // The range past the dead zone is stretched to the full one: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  emulator.SetStick(-0.6f);
  EXPECT_FLOAT_EQ(emulator.Poll(kFrame)->x, -0.5f * emulator.maxTilt) << "rescaled past the dead zone";
  emulator.SetStick(-1.0f);
  EXPECT_FLOAT_EQ(emulator.Poll(kFrame)->x, -emulator.maxTilt);

  emulator.SetStick(0.0f);
  emulator.SetPointer(0.5f);
  EXPECT_FLOAT_EQ(emulator.Poll(kFrame)->x, 0.5f * emulator.maxTilt);
  // The pointer is still at 0.5, so the two add up to 1.5 and are cut to 1.
  emulator.SetStick(1.0f);
  EXPECT_FLOAT_EQ(emulator.Poll(kFrame)->x, emulator.maxTilt) << "never past the maximum";

  emulator.SetStick(0.0f);
  emulator.ReleasePointer();
  EXPECT_FALSE(emulator.Poll(kFrame).has_value());
}

TEST(TiltEmulatorTest, AMotionSensorSpeaksOnlyWhileNothingElseSteers) {
  TiltEmulator emulator;
  const glm::vec3 held(0.2f, 0.1f, -0.97f);
  emulator.SetMotion(held);
  EXPECT_EQ(emulator.Poll(kFrame), held);

  emulator.SetPointer(1.0f);
  EXPECT_FLOAT_EQ(emulator.Poll(kFrame)->x, emulator.maxTilt);

  emulator.ReleasePointer();
  emulator.ClearMotion();
  EXPECT_FALSE(emulator.Poll(kFrame).has_value());
}

}  // namespace
}  // namespace platform
