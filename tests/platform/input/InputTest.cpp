/*
 * Pins down when input becomes visible and which tilt source is believed. The fixture puts an
 * Input into a real Engine, and tests queue presses, pointer events or focus losses, then run
 * frames to see them appear for one frame and vanish. Tilt tests add scripted or emulated sources
 * and compare the reading after a frame, with and without a fixed tilt on top. The last tests need
 * no frames: they check how raw sensor samples turn into screen axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlAccelerometer.h"
#include "platform/input/SdlEventPump.h"
#include "platform/input/TiltEmulator.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes down, every frame, whether R counted as pressed, as a game component would see it.
class PressRecorder : public Component {
 public:
  std::vector<bool> seen;
  bool pressDuringFrame = false;

 protected:
  void OnFrame() override {
    Input& input = *GetEngine().GetSystem<Input>();
    // Read before pressing, so a press made in this same OnFrame cannot show up in this frame's
    // entry.
    seen.push_back(input.WasPressed(Key::R));
    if (pressDuringFrame) input.PressKey(Key::R);
    pressDuringFrame = false;
  }
};

// A tilt source that says what it is told, one answer per frame (nothing once the script runs out).
class ScriptedTilt : public TiltSource {
 public:
  std::deque<std::optional<glm::vec3>> script;
  int polls = 0;

  // An empty entry in the script also means silence, but it uses up a frame; the script shrinks by
  // one per poll whether or not the answer is used.
  std::optional<glm::vec3> Poll(float) override {
    ++polls;
    if (script.empty()) return std::nullopt;
    std::optional<glm::vec3> next = script.front();
    script.pop_front();
    return next;
  }
};

class InputTest : public ::testing::Test {
 protected:
  // The engine owns the Input and `input` only refers to it, so `engine` must stay declared first:
  // members are built in declaration order.
  InputTest() : input(engine.AddSystem(std::make_unique<Input>())) { Log::SetEcho(false); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }

  Engine engine;
  Input& input;
};

TEST_F(InputTest, APressedKeyCountsDuringExactlyOneFrame) {
  auto& recorder = engine.CreateObject("recorder").Add<PressRecorder>();
  Frames(1);

  input.PressKey(Key::R);  // between frames, as the console does
  Frames(3);
  // The fifth frame records false and then presses, so the press counts in the sixth: the last
  // three entries are false, true, false.
  recorder.pressDuringFrame = true;  // during a frame, as a component or an event would
  Frames(3);

  EXPECT_EQ(recorder.seen, (std::vector<bool>{false, true, false, false, false, true, false}));
  EXPECT_FALSE(input.WasPressed(Key::Left)) << "only the key pressed";
  EXPECT_FALSE(input.IsHeld(Key::R)) << "a press is not a hold";
}

TEST_F(InputTest, LosingTheFocusIsSeenDuringOneFrameAndAConsumedPressIsGone) {
  input.NotifyFocusLost();
  EXPECT_FALSE(input.FocusLost()) << "not before the next frame";
  Frames(1);
  EXPECT_TRUE(input.FocusLost());
  Frames(1);
  EXPECT_FALSE(input.FocusLost());

  input.PressKey(Key::Escape);
  input.PressKey(Key::P);
  Frames(1);
  // Takes back one key's press within the current frame; P, pressed in the same frame, stays.
  input.ConsumePress(Key::Escape);
  EXPECT_FALSE(input.WasPressed(Key::Escape));
  EXPECT_TRUE(input.WasPressed(Key::P));
}

TEST_F(InputTest, PointerEventsLastOneFrameInTheirOrder) {
  input.PushPointerEvent({PointerEvent::Phase::Down, {0.25f, 0.5f}});
  input.PushPointerEvent({PointerEvent::Phase::Up, {0.75f, 0.5f}});
  EXPECT_TRUE(input.PointerEvents().empty()) << "not before the frame they belong to";

  Frames(1);
  ASSERT_EQ(input.PointerEvents().size(), 2u);
  EXPECT_EQ(input.PointerEvents()[0].phase, PointerEvent::Phase::Down);
  EXPECT_EQ(input.PointerEvents()[1].position, glm::vec2(0.75f, 0.5f));

  Frames(1);
  EXPECT_TRUE(input.PointerEvents().empty());
}

TEST_F(InputTest, TheFirstSourceWithAReadingWinsAndAllArePolled) {
  auto& first = input.AddTiltSource(std::make_unique<ScriptedTilt>());
  auto& second = input.AddTiltSource(std::make_unique<ScriptedTilt>());
  const glm::vec3 a(0.1f, 0, -1), b(0.2f, 0, -1);
  first.script = {a, std::nullopt, std::nullopt};
  // The second source's first b is used up in frame 1 although `a` wins there. Frame 2 therefore
  // reads its second b, and frame 3 finds both silent.
  second.script = {b, b, std::nullopt};

  Frames(1);
  EXPECT_EQ(input.Accelerometer(), a);
  Frames(1);
  EXPECT_EQ(input.Accelerometer(), b) << "the second speaks when the first is silent";
  Frames(1);
  EXPECT_EQ(input.Accelerometer(), Input::kRestingReading) << "nobody speaks: the device rests";
  EXPECT_EQ(first.polls, 3);
  EXPECT_EQ(second.polls, 3);
}

TEST_F(InputTest, AFixedTiltOverridesTheSourcesUntilCleared) {
  auto& emulator = input.AddTiltSource(std::make_unique<TiltEmulator>());
  emulator.SetKeyHeld(Key::Right, true);
  Frames(2);
  const float ramping = input.Accelerometer().x;
  ASSERT_GT(ramping, 0.0f);

  const glm::vec3 fixed(-0.3f, 0.1f, -0.95f);
  input.SetTilt(fixed);
  EXPECT_EQ(input.Accelerometer(), fixed) << "readable at once";
  Frames(60);
  EXPECT_EQ(input.Accelerometer(), fixed);

  // By now the key has been held for 63 frames, about a second, well past the ramp. Had the
  // emulator stood still under the fixed tilt, x would show only three frames of ramping here.
  input.ClearTilt();
  Frames(1);
  EXPECT_FLOAT_EQ(input.Accelerometer().x, emulator.maxTilt) << "the emulator kept ramping underneath";
}

TEST_F(InputTest, EveryReadingIsHeldWithinWhatAnAccelerometerReports) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Finite values beyond the limit and infinities are held at kMaxReading with their sign, while
  // NaN, which no comparison can clamp, becomes 0.
  const struct {
    glm::vec3 given;
    glm::vec3 read;
  } cases[] = {
      {{0.5f, -0.2f, -0.9f}, {0.5f, -0.2f, -0.9f}},
      {{3e38f, 0, -1}, {Input::kMaxReading, 0, -1}},
      {{-kInf, std::nanf(""), 1e9f}, {-Input::kMaxReading, 0, Input::kMaxReading}},
  };
  auto& source = input.AddTiltSource(std::make_unique<ScriptedTilt>());
  for (const auto& c : cases) {
    input.SetTilt(c.given);
    EXPECT_EQ(input.Accelerometer(), c.read) << "set";
    // The fixed tilt would hide the source, so it has to go before the same value is tried by the
    // second route.
    input.ClearTilt();
    source.script.push_back(c.given);
    Frames(1);
    EXPECT_EQ(input.Accelerometer(), c.read) << "from a source";
  }
}

TEST_F(InputTest, TheEmulatorRampsOnTheEnginesUnscaledClock) {
  auto& emulator = input.AddTiltSource(std::make_unique<TiltEmulator>());
  engine.Time().SetTimeScale(0);  // paused: tilting still shows, as a real device's would
  emulator.SetKeyHeld(Key::A, true);
  // At the default 2 g/s, 0.125 s gives 0.25 g, short of the 0.5 g maximum, so the value shows the
  // frame time used rather than the clamp. A steers left, hence the minus.
  engine.Frame(0.125f);
  EXPECT_NEAR(input.Accelerometer().x, -0.25f, 1e-5f);
}

TEST(InputStandardTest, WithoutAWindowTheDeviceSourcesStayQuiet) {
  Log::SetEcho(false);
  Engine engine;
  Input& input = engine.AddSystem(Input::CreateStandard());
  ASSERT_NE(input.FindEventSource<SdlEventPump>(), nullptr);
  ASSERT_NE(input.FindTiltSource<SdlAccelerometer>(), nullptr);
  auto* emulator = input.FindTiltSource<TiltEmulator>();
  ASSERT_NE(emulator, nullptr);

  input.PressKey(Key::Space);
  engine.Frame(kFrame);
  EXPECT_TRUE(input.WasPressed(Key::Space));
  EXPECT_EQ(input.Accelerometer(), Input::kRestingReading);

  // The pointer acts at full strength within one frame; unlike the keys it does not ramp.
  emulator->SetPointer(-1.0f);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(input.Accelerometer().x, -emulator->maxTilt)
      << "the emulator answers for the missing sensor";
}

struct SensorCase {
  const char* name;
  SdlAccelerometer::Orientation orientation;
  glm::vec3 sampleInG;  // SDL's sample, in units of standard gravity
  glm::vec3 reading;
};

class SensorAxes : public ::testing::TestWithParam<SensorCase> {};

// A device tilted toward the right of the screen, as the player holds it, reads a positive x in
// every orientation; its top edge dipping away from the player reads a positive y.
TEST_P(SensorAxes, MapTheDeviceSampleOntoTheScreen) {
  const glm::vec3 reading =
      SdlAccelerometer::ToReading(GetParam().sampleInG * 9.80665f, GetParam().orientation);
  EXPECT_NEAR(reading.x, GetParam().reading.x, 1e-5f);
  EXPECT_NEAR(reading.y, GetParam().reading.y, 1e-5f);
  EXPECT_NEAR(reading.z, GetParam().reading.z, 1e-5f);
}

using Orientation = SdlAccelerometer::Orientation;
// All rows but the first describe the same attitude, so they share one reading and only the sample
// differs. Portrait negates x and y, PortraitFlipped keeps them, Landscape reads x from the
// sample's y and y from its negated x, and LandscapeFlipped does the reverse. The sample's z is
// negated throughout, because a sensor at rest reports the push upward and a reading points along
// gravity.
INSTANTIATE_TEST_SUITE_P(
    Orientations, SensorAxes,
    ::testing::Values(
        SensorCase{"FlatAtRest", Orientation::Portrait, {0, 0, 1}, {0, 0, -1}},
        SensorCase{"Portrait", Orientation::Portrait, {-0.5f, 0.2f, 0.8f}, {0.5f, -0.2f, -0.8f}},
        SensorCase{"Unknown", Orientation::Unknown, {-0.5f, 0.2f, 0.8f}, {0.5f, -0.2f, -0.8f}},
        SensorCase{
            "PortraitFlipped", Orientation::PortraitFlipped, {0.5f, -0.2f, 0.8f}, {0.5f, -0.2f, -0.8f}},
        // Right side up: the screen's right is the device's bottom.
        SensorCase{"Landscape", Orientation::Landscape, {0.2f, 0.5f, 0.8f}, {0.5f, -0.2f, -0.8f}},
        SensorCase{
            "LandscapeFlipped", Orientation::LandscapeFlipped, {-0.2f, -0.5f, 0.8f}, {0.5f, -0.2f, -0.8f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A level controller has gravity on its y axis, not z as a flat device does. The sample's y
// therefore becomes -z of the reading, its z becomes y, and its x changes sign.
TEST(ControllerAxesTest, AControllerHeldLevelRestsAndRollingItRightTiltsRight) {
  const float g = 9.80665f;
  const glm::vec3 level = SdlEventPump::ControllerToReading({0, g, 0});
  EXPECT_NEAR(glm::distance(level, Input::kRestingReading), 0.0f, 1e-5f);

  const glm::vec3 rolled = SdlEventPump::ControllerToReading({-0.5f * g, 0.8f * g, 0});
  EXPECT_NEAR(rolled.x, 0.5f, 1e-5f);
  EXPECT_NEAR(rolled.z, -0.8f, 1e-5f);

  const glm::vec3 farEdgeDown = SdlEventPump::ControllerToReading({0, 0.8f * g, 0.5f * g});
  EXPECT_NEAR(farEdgeDown.y, 0.5f, 1e-5f) << "the far edge is a device's top";
}

}  // namespace
}  // namespace platform
