/*
 * Exercises the EngineAds wrapper against the simulated video service: how often game-over screens
 * show an interstitial, what a rewarded video pays, and what happens with a second wrapper or no
 * service. The fixture's helpers place the components and advance time, and the tests then read
 * the recorded shows, sounds and log lines. Those readers empty their record on each call, so
 * tests also call them just to discard what came before the step under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "AdsWorld.h"
#include "ads/EngineAds.h"
#include "audio/SoundManager.h"
#include "game/GlobalValue.h"
#include "game/SetupGameValue.h"
#include "platform/ads/SimulatedVideoAdService.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace rollway {
namespace {

using testing::AdsWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EngineAdsTest : public AdsWorld {
 protected:
  EngineAdsTest() { Set("video.show=1"); }

  EngineAds& Wrapper(std::int32_t b4showFullAds = 3) {
    EngineAds& wrapper =
        Place<EngineAds>("EngineAds", [&](EngineAds& e) { e.b4showFullAds = b4showFullAds; });
    Step();  // initialises before its first frame
    return wrapper;
  }
  // The tests that need a settings object create it before the wrapper.
  void Settings(std::int32_t showAdWhenGameoverTimes) {
    Place<SetupGameValue>("GameSettings",
                          [&](SetupGameValue& s) { s.showAdWhenGameoverTimes = showAdWhenGameoverTimes; });
    Step();
  }
  void Sounds() {
    Place<SoundManager>("SoundManager", [](SoundManager& s) {
      s.soundRewarded = platform::AudioClip::FromSamples("Rewarded", std::vector<float>(800, 0.1f), 8000);
    });
    Step();
    // Throws away clips started during setup, so the next Started() lists only what the test
    // itself caused.
    Started();
  }
  std::vector<std::string> Started() {
    std::vector<std::string> clips;
    for (const auto& s : world.Engine().GetSystem<platform::Audio>()->Recording()->TakeStarted()) {
      clips.push_back(s.clip);
    }
    return clips;
  }
  /// One game-over screen every 2 s (long enough for a shown ad to end and its slot to refill):
  /// 'X' where it showed an interstitial.
  std::string GameOverScreens(EngineAds& wrapper, int count) {
    // Gives the ad slots time to fill; the Shows() call after it drops earlier records so they
    // cannot be taken for the first screen's.
    Seconds(1);
    Shows();
    std::string pattern;
    for (int i = 0; i < count; ++i) {
      wrapper.ShowNormalAd();
      const auto shows = Shows();
      // Only a single successful show counts as 'X'; a refused show or a second one in the same
      // screen gives '_'.
      pattern += shows == std::vector<std::string>{"video shown"} ? 'X' : '_';
      Seconds(2);
    }
    return pattern;
  }
  platform::SimulatedVideoAdService& Service() { return ads.VideoSimulation(); }
};

struct IntervalCase {
  std::optional<std::int32_t> settings;  // SetupGameValue's showAdWhenGameoverTimes, when one exists
  std::int32_t b4showFullAds;
  const char* pattern;
};

class EngineAdsInterval : public EngineAdsTest, public ::testing::WithParamInterface<IntervalCase> {};

// With an interval of 3, screens 1 and 2 only count and screen 3 shows an ad and starts over,
// giving "__X__X_". A settings object overrides the wrapper's own number: 2 against 3 gives
// "_X_X_X_", and 0 shows an ad on each screen.
TEST_P(EngineAdsInterval, AnInterstitialShowsOnEveryNthGameOverScreen) {
  const IntervalCase& c = GetParam();
  if (c.settings) Settings(*c.settings);
  EngineAds& wrapper = Wrapper(c.b4showFullAds);
  EXPECT_EQ(GameOverScreens(wrapper, 7), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineAdsInterval,
                         ::testing::Values(IntervalCase{std::nullopt, 3, "__X__X_"},
                                           IntervalCase{2, 3, "_X_X_X_"},
                                           IntervalCase{std::nullopt, 1, "XXXXXXX"},
                                           IntervalCase{0, 3, "XXXXXXX"}));

TEST_F(EngineAdsTest, WithNoAdReadyAtTheIntervalTheNextScreenTriesAgain) {
  Set("video.fill=0");
  EngineAds& wrapper = Wrapper();
  EXPECT_EQ(GameOverScreens(wrapper, 3), "___");
  // The count is not reset by a screen that had no ad to show, so the overdue ad comes on screen 4
  // rather than waiting for screen 6.
  EXPECT_EQ(wrapper.counter, 3);
  Set("video.fill=1");
  Seconds(platform::SimulatedVideoAdService::kRefillSeconds);
  EXPECT_EQ(GameOverScreens(wrapper, 1), "X");
  EXPECT_EQ(wrapper.counter, 0);
}

TEST_F(EngineAdsTest, ARewardedVideoRestartsTheCountButOnlyWhenOneWasShown) {
  EngineAds& wrapper = Wrapper();
  EXPECT_EQ(GameOverScreens(wrapper, 2), "__");
  Set("video.fill=0");
  Seconds(2);  // the rewarded slot refills in vain from now on
  // Uses up the loaded rewarded ad behind the wrapper's back. With filling switched off the slot
  // stays empty, which is the state the next call needs.
  Service().ShowPlacement(EngineAds::kRewardedPlacement, nullptr);
  Seconds(platform::SimulatedVideoAdService::kRefillSeconds);
  ASSERT_FALSE(wrapper.isRewardedAdReady());
  wrapper.ShowRewardVideo();
  EXPECT_EQ(wrapper.counter, 2);
  EXPECT_THAT(Shows(), ElementsAre("video shown"));  // only the one shown by hand above

  Set("video.fill=1");
  Seconds(platform::SimulatedVideoAdService::kRefillSeconds);
  ASSERT_TRUE(wrapper.isRewardedAdReady());
  wrapper.ShowRewardVideo();
  EXPECT_EQ(wrapper.counter, 0);
  // The full pattern proves the restart: had the count stayed at 2, the first of these screens
  // would already show an ad.
  EXPECT_EQ(GameOverScreens(wrapper, 3), "__X");
}

struct PayoutCase {
  const char* outcome;
  bool settings;
  std::int32_t diamondsAdded;
  std::vector<std::string> sounds;
  std::vector<std::string> log;
};

class EngineAdsPayout : public EngineAdsTest, public ::testing::WithParamInterface<PayoutCase> {};

// The balance is compared with its value just before the show, so the result does not depend on
// what the store held. The last wait lets the video run out, since the outcome is only known at
// its end.
TEST_P(EngineAdsPayout, OnlyAVideoWatchedToTheEndPaysAndSounds) {
  const PayoutCase& c = GetParam();
  Set(fmt::format("video.outcome={}", c.outcome));
  if (c.settings) Settings(200);
  Sounds();
  EngineAds& wrapper = Wrapper();
  Seconds(0.5);
  LogLines();
  const std::int32_t before = GlobalValue::StoreDiamond();
  wrapper.ShowRewardVideo();
  Seconds(1.05);
  EXPECT_EQ(GlobalValue::StoreDiamond(), before + c.diamondsAdded);
  EXPECT_EQ(Started(), c.sounds);
  EXPECT_EQ(LogLines(), c.log);
}

// Starts from 2147483647, where adding any reward in 32 bits would overflow; the balance has to
// stay there instead of wrapping to a negative number.
TEST_F(EngineAdsTest, ARewardPastTheLargestCountKeepsTheLargestCount) {
  Settings(200);
  EngineAds& wrapper = Wrapper();
  Seconds(0.5);
  GlobalValue::SetStoreDiamond(std::numeric_limits<std::int32_t>::max());
  wrapper.ShowRewardVideo();
  Seconds(1.05);
  EXPECT_EQ(GlobalValue::StoreDiamond(), std::numeric_limits<std::int32_t>::max());
}

// A finished video is expected to pay 50 without a settings object and 200 with one. Skipped and
// failed videos pay nothing and play no sound, and only the failure is logged as an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineAdsPayout,
    ::testing::Values(
        PayoutCase{
            "finished", false, 50, {"Rewarded"}, {"info: The ad was successfully shown.", "info: Rewarded"}},
        PayoutCase{
            "finished", true, 200, {"Rewarded"}, {"info: The ad was successfully shown.", "info: Rewarded"}},
        PayoutCase{"skipped", false, 0, {}, {"info: The ad was skipped before reaching the end."}},
        PayoutCase{"failed", false, 0, {}, {"error: The ad failed to be shown."}}));

TEST_F(EngineAdsTest, ALaterCopyNeverTakesOverNorInitialisesAgain) {
  EngineAds& first = Wrapper();
  // Held through a Ref because the later copy is destroyed: the Ref then reads empty, where a
  // plain reference would dangle.
  platform::Ref<EngineAds> second =
      Place<EngineAds>("EngineAds", [](EngineAds& e) { e.ENGINE_ANDROID_ID = "other"; });
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(EngineAds::Instance.Get(), &first);
  EXPECT_EQ(Service().InitialiseCalls(), 1);
  // Both objects share this name, so finding the first one's owner shows that the later object is
  // not the one left under it.
  EXPECT_EQ(world.Engine().FindObject("EngineAds"), &first.Owner());
}

TEST_F(EngineAdsTest, WithoutTheServiceTheWrapperStaysQuiet) {
  Set("video.supported=false");
  // An interval of 1 makes an ad due on the very first screen. The count still rises to 1 and
  // stays there, because nothing was shown to reset it.
  EngineAds& wrapper = Wrapper(1);
  Seconds(1);
  EXPECT_EQ(EngineAds::Instance.Get(), &wrapper);
  EXPECT_EQ(Service().InitialiseCalls(), 0);
  EXPECT_FALSE(wrapper.isRewardedAdReady());
  wrapper.ShowNormalAd();
  wrapper.ShowRewardVideo();
  Step();
  EXPECT_EQ(wrapper.counter, 1);
  EXPECT_THAT(Shows(), IsEmpty());
  EXPECT_THAT(LogLines(), IsEmpty());
}

}  // namespace
}  // namespace rollway
