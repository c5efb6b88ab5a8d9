#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Routine.h"
#include "tests/platform/ads/AdsFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// What game code would do over time: a per-frame count, a timed routine and a delayed call, both
// set going at its start (at 0.25 s of game time).
class Busy : public Component {
 public:
  int frames = 0;
  int heldFrames = 0;
  std::vector<std::string> happened;

  void Ring() { happened.push_back(fmt::format("call at {:.2f}", GetEngine().Time().GameTime())); }
  static void Describe(ClassBuilder<Busy>& c) { c.Operation("Ring", &Busy::Ring); }

 protected:
  void OnStart() override {
    StartRoutine(Wait());
    CallLater("Ring", 1.5f);
  }
  void OnFrame() override { ++frames; }
  void OnHeldFrame() override { ++heldFrames; }

 private:
  Routine Wait() {
    co_await WaitSeconds(1);
    happened.push_back(fmt::format("routine at {:.2f}", GetEngine().Time().GameTime()));
  }
};

class FullScreenAdHoldTest : public AdsFixture {
 protected:
  Audio& audio = engine.AddSystem(std::make_unique<Audio>());
  Busy& busy = engine.CreateObject("busy").Add<Busy>();
};

// While the ad covers the screen the game's time stands: no frame hooks, no routine, no delayed call,
// and the sound waits; everything goes on from where it was once the ad has closed.
TEST_F(FullScreenAdHoldTest, GameTimeAndSoundStopWhileAnAdIsOnTheScreen) {
  Set("latency=0,interstitial.show=2");
  auto interstitial = network.CreateInterstitial("unit-i");
  interstitial->Load(LoadRequestBuilder().Build());
  Frame(0.25f);
  ASSERT_TRUE(interstitial->Loaded());
  const double shownAt = engine.Time().GameTime();
  const int framesBefore = busy.frames;
  interstitial->Show();

  Seconds(1.75);
  EXPECT_TRUE(engine.Held());
  EXPECT_EQ(engine.Time().GameTime(), shownAt);
  EXPECT_EQ(engine.Time().DeltaTime(), 0.0f);
  EXPECT_EQ(busy.frames, framesBefore);
  EXPECT_EQ(busy.heldFrames, 7);
  EXPECT_TRUE(audio.Recording()->Paused());
  EXPECT_THAT(busy.happened, ElementsAre());

  Seconds(0.25);  // the ad closes at the start of this frame, which runs as usual
  EXPECT_FALSE(engine.Held());
  EXPECT_FALSE(audio.Recording()->Paused());
  EXPECT_EQ(busy.frames, framesBefore + 1);
  EXPECT_DOUBLE_EQ(engine.Time().GameTime(), shownAt + 0.25);
  Seconds(1.5);
  EXPECT_THAT(busy.happened, ElementsAre("routine at 1.25", "call at 1.75"));
  EXPECT_THAT(Events(), ElementsAre("interstitial closed"));
}

}  // namespace
}  // namespace platform
