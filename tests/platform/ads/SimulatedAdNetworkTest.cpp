/*
 * Drives the simulated ad network through loads, shows and closings and checks what its records
 * and its handlers report. In most tests the fixture's Set picks latency, fill and outcome, and
 * Frame or Seconds moves the clock. The service thread raises events, and handlers hear them on
 * the main thread at the start of a frame, so a result is checked only after a frame has run.
 * Requests, Shows and Events return what was recorded since they were last called, so the order of
 * those calls matters. The last test runs on the real clock instead.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Notes the first frame in which its hooks saw that the event had been heard.
class FrameProbe : public Component {
 public:
  // Must point to a living flag before the first frame runs, since OnFrame reads through it every
  // time.
  const bool* heard = nullptr;
  // Zero means not seen yet, which makes the first sighting the one that is kept.
  std::uint64_t sawAtFrame = 0;

 protected:
  void OnFrame() override {
    if (*heard && sawAtFrame == 0) sawAtFrame = GetEngine().Time().FrameCount();
  }
};

using SimulatedAdNetworkTest = AdsFixture;

TEST_F(SimulatedAdNetworkTest, ALoadAnswersAfterItsLatencyOnTheEngineClock) {
  // Only the rewarded target has a fill of 0, so one run shows a load that succeeds and one that
  // fails, both after the same latency.
  Set("latency=1,rewarded.fill=0,rewarded.message=Network down");
  auto interstitial = network.CreateInterstitial("unit-i");
  auto rewarded = network.SharedRewardedVideo();
  std::vector<std::string> failures;
  std::thread::id heardOn;
  std::uint64_t heardAtFrame = 0;
  bool heard = false;
  rewarded->failedToLoad.Subscribe({this, "failed"}, [&](const std::string& message) {
    failures.push_back(message);
    heardOn = std::this_thread::get_id();
    heardAtFrame = engine.Time().FrameCount();
    heard = true;
  });
  auto& probe = engine.CreateObject("Probe").Add<FrameProbe>();
  probe.heard = &heard;

  interstitial->Load(LoadRequestBuilder().Build());
  rewarded->Load(LoadRequestBuilder().Build(), "unit-r");
  // Three frames of 0.25 s leave the clock short of the latency of 1, so neither load may have
  // been answered.
  Seconds(0.75);
  EXPECT_FALSE(interstitial->Loaded());
  EXPECT_THAT(failures, IsEmpty());
  Frame();  // the clock reads 1.0
  EXPECT_TRUE(interstitial->Loaded());
  EXPECT_FALSE(rewarded->Loaded());
  EXPECT_THAT(failures, ElementsAre("Network down"));
  // Raised on the service thread, heard on this one, before the frame's hooks ran.
  EXPECT_THAT(Events(), ElementsAre("rewarded failed-to-load Network down"));
  EXPECT_EQ(heardOn, std::this_thread::get_id());
  // Had the handler run after the frame hooks, the probe would have seen the flag one frame later
  // and the two counts would differ.
  EXPECT_EQ(probe.sawAtFrame, heardAtFrame);
  EXPECT_THAT(Requests(), ElementsAre("interstitial unit-i", "rewarded unit-r"));
}

TEST_F(SimulatedAdNetworkTest, FillsAreDrawnFromOneStreamPerTargetAndRepeatForASeed) {
  auto draws = [](std::uint64_t seed, bool interleaveVideo) {
    Clock clock;
    // Each call builds its own simulation and clock, so two runs have only the seed in common.
    SimulatedAds simulation(clock, {seed, {}});
    std::string error;
    EXPECT_TRUE(simulation.Settings().Apply("fill=0.3", error));
    std::string drawn;
    for (int i = 0; i < 400; ++i) {
      // Extra video draws between the interstitial ones would shift the results if both targets
      // took their numbers from one stream.
      if (interleaveVideo) simulation.RollFill(AdTarget::Video);
      drawn += simulation.RollFill(AdTarget::Interstitial) ? '1' : '0';
    }
    return drawn;
  };
  const std::string first = draws(7, false);
  EXPECT_EQ(draws(7, false), first);
  EXPECT_EQ(draws(7, true), first);  // other targets' draws leave this one's alone
  EXPECT_NE(draws(8, false), first);
  const auto fills = std::count(first.begin(), first.end(), '1');
  // A fill of 0.3 over 400 draws gives about 120, with a standard deviation near 9, so the limits
  // lie more than four deviations away. The seed is fixed, so the count does not vary between
  // runs.
  EXPECT_GT(fills, 80);
  EXPECT_LT(fills, 160);
}

TEST_F(SimulatedAdNetworkTest, AShownInterstitialHoldsTheScreenUntilItClosesByItself) {
  Set("interstitial.show=3");
  auto interstitial = network.CreateInterstitial("unit-i");
  int closes = 0;
  interstitial->closed.Subscribe({this, "closed"}, [&] { ++closes; });
  // A show with nothing loaded is only recorded as not-ready. It is not kept for later: the ad
  // appears after the second call.
  interstitial->Show();  // nothing loaded yet
  interstitial->Load(LoadRequestBuilder().RegisterTestDevice("DEV").TagChildDirected(true).Build());
  Seconds(0.5);
  interstitial->Show();
  ASSERT_TRUE(ads.Showing());
  EXPECT_EQ(ads.Showing()->target, AdTarget::Interstitial);
  // Quarter seconds add up exactly in binary, so the times can be compared without a tolerance.
  EXPECT_EQ(ads.Showing()->closesAt, Now() + 3);
  interstitial->Show();  // already on the screen
  // A show refused as busy does not use up or disturb the ad that is on the screen.
  EXPECT_TRUE(interstitial->Loaded());
  EXPECT_THAT(Shows(), ElementsAre("interstitial unit-i not-ready", "interstitial unit-i shown",
                                   "interstitial unit-i busy"));
  EXPECT_THAT(Requests(), ElementsAre("interstitial unit-i test-device=DEV child-directed"));

  // Eleven frames of 0.25 s make 2.75 s, just short of the 3 s. The next frame reaches the end and
  // raises the closing.
  Seconds(2.75);
  EXPECT_EQ(closes, 0);
  Frame();
  EXPECT_FALSE(ads.Showing());
  EXPECT_EQ(closes, 1);
  // A shown ad is used up; another Load is needed before the next Show.
  EXPECT_FALSE(interstitial->Loaded());
  EXPECT_THAT(Events(), ElementsAre("interstitial closed"));
}

TEST_F(SimulatedAdNetworkTest, ARewardedVideoEndsAsTheOutcomeSays) {
  struct Case {
    const char* outcome;
    bool reachesScreen;
    std::vector<std::string> events;
  };
  // The reward comes before the closing. A video that fails does not reach the screen but still
  // raises closed, so a game waiting for that event is not left hanging.
  const Case cases[] = {
      {"finished", true, {"rewarded rewarded coins 10", "rewarded closed finished"}},
      {"skipped", true, {"rewarded closed skipped"}},
      {"failed", false, {"rewarded closed failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    Set(fmt::format("rewarded.outcome={},rewarded.show=2", c.outcome));
    auto video = network.SharedRewardedVideo();
    std::vector<std::string> heard;
    video->rewarded.Subscribe({this, "rewarded"}, [&](const AdReward& reward) {
      heard.push_back(fmt::format("reward {} {}", reward.type, reward.amount));
    });
    video->closed.Subscribe({this, "closed"}, [&] { heard.push_back("closed"); });
    video->Load(LoadRequestBuilder().Build(), "unit-r");
    Seconds(0.5);
    video->Show();
    EXPECT_EQ(ads.Showing().has_value(), c.reachesScreen);
    // A video on the screen needs its 2 s and a frame to spare. One that failed has its event
    // ready for the very next frame.
    Seconds(c.reachesScreen ? 2.25 : 0.25);
    EXPECT_FALSE(ads.Showing());
    EXPECT_FALSE(video->Loaded());
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(heard.back(), "closed");
    // Each service event reaches exactly one handler: two calls for a finished video, one for the
    // others.
    EXPECT_EQ(heard.size(), c.events.size());
    // Both handlers hold a reference to this round's list, so they have to come off before it goes
    // out of scope.
    video->rewarded.Unsubscribe({this, "rewarded"});
    video->closed.Unsubscribe({this, "closed"});
  }
}

TEST_F(SimulatedAdNetworkTest, AnAdOnTheScreenIsEndedByHandAsItsKindAllows) {
  Set("show=never");
  auto interstitial = network.CreateInterstitial("unit-i");
  auto video = network.SharedRewardedVideo();
  int rewards = 0;
  video->rewarded.Subscribe({this, "rewarded"}, [&](const AdReward&) { ++rewards; });
  interstitial->Load(LoadRequestBuilder().Build());
  video->Load(LoadRequestBuilder().Build(), "unit-r");
  Seconds(0.5);

  EXPECT_EQ(ads.EndShowing(AdOutcome::Closed), SimulatedAds::EndAnswer::NothingShowing);
  interstitial->Show();
  // Far longer than the other tests' show times, to prove that the ad stays until it is ended by
  // hand.
  Seconds(60);
  ASSERT_TRUE(ads.Showing());  // it never ends by itself
  // An interstitial can only be closed, while a video is finished or skipped. An outcome of the
  // wrong kind is refused and leaves the ad on the screen, as the next call shows.
  EXPECT_EQ(ads.EndShowing(AdOutcome::Finished), SimulatedAds::EndAnswer::NotThatKind);
  EXPECT_EQ(ads.EndShowing(AdOutcome::Closed), SimulatedAds::EndAnswer::Ended);
  EXPECT_THAT(Events(), IsEmpty());  // its events come in the next frame
  Frame();
  EXPECT_THAT(Events(), ElementsAre("interstitial closed"));

  video->Show();
  EXPECT_EQ(ads.EndShowing(AdOutcome::Closed), SimulatedAds::EndAnswer::NotThatKind);
  EXPECT_EQ(ads.EndShowing(AdOutcome::Skipped), SimulatedAds::EndAnswer::Ended);
  Frame();
  // Skipping closes the video without a reward.
  EXPECT_EQ(rewards, 0);
  EXPECT_THAT(Events(), ElementsAre("rewarded closed skipped"));
}

TEST_F(SimulatedAdNetworkTest, AnswersToADestroyedAdOrAnOlderLoadAreDropped) {
  Set("fill=0");
  auto interstitial = network.CreateInterstitial("unit-i");
  int failures = 0;
  interstitial->failedToLoad.Subscribe({this, "failed"}, [&](const std::string&) { ++failures; });
  interstitial->Load(LoadRequestBuilder().Build());
  // The load was bound to fail, but the ad is destroyed before a frame can deliver the answer, so
  // the handler must stay silent.
  interstitial->Destroy();

  auto video = network.SharedRewardedVideo();
  video->failedToLoad.Subscribe({this, "failed"}, [&](const std::string&) { ++failures; });
  video->Load(LoadRequestBuilder().Build(), "unit-a");
  Set("fill=1,latency=2");
  video->Load(LoadRequestBuilder().Build(), "unit-b");  // the first load's failure must not count
  // One second is past the time at which the first load would have failed, but short of the second
  // load's 2 s. A failure counted here could only come from the load that was replaced.
  Seconds(1);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(video->Loaded());
  // Now 2 s have passed since the second load, and its success must arrive although the earlier
  // load had no fill.
  Seconds(1);
  EXPECT_TRUE(video->Loaded());
  EXPECT_EQ(failures, 0);
  EXPECT_THAT(Events(), IsEmpty());

  // A failure the service thread raises at once, before the next load replaces the first: it is
  // in the queue when the frame starts, and must not cost the video that loaded meanwhile.
  Set("fill=0,latency=0");
  video->Load(LoadRequestBuilder().Build(), "unit-c");
  Set("fill=1");
  video->Load(LoadRequestBuilder().Build(), "unit-d");
  Frame();
  EXPECT_TRUE(video->Loaded());
  EXPECT_EQ(failures, 0);
  EXPECT_THAT(Events(), IsEmpty());

  // A network answer after the ad was let go of reaches nobody.
  Set("fill=0,latency=0.5");
  auto dropped = network.CreateInterstitial("unit-x");
  dropped->failedToLoad.Subscribe({this, "failed"}, [&](const std::string&) { ++failures; });
  dropped->Load(LoadRequestBuilder().Build());
  // Gives up the test's only pointer while the answer is still half a second away.
  dropped.reset();
  Seconds(1);
  EXPECT_EQ(failures, 0);
}

TEST_F(SimulatedAdNetworkTest, AnEmptyAdUnitIdFailsToLoad) {
  // The id alone causes the failure: no fill is set here, and the message names the missing id. It
  // still arrives as an event, so time has to pass first.
  auto banner = network.CreateBanner("", BannerSize::FullWidth, BannerPosition::Bottom);
  std::string message;
  banner->failedToLoad.Subscribe({this, "failed"}, [&](const std::string& m) { message = m; });
  banner->Load(LoadRequestBuilder().Build());
  Seconds(0.5);
  EXPECT_EQ(message, "no ad unit id");
}

TEST_F(SimulatedAdNetworkTest, ABannerIsDrawnWhileItIsShownAndLoaded) {
  auto banner = network.CreateBanner("unit-b", BannerSize::FullWidth, BannerPosition::Bottom);
  auto visible = [&] {
    std::vector<std::string> lines;
    for (const auto& b : ads.NetworkSimulation().VisibleBanners()) {
      lines.push_back(b.adUnitId + " " + BannerPositionName(b.position));
    }
    return lines;
  };
  banner->Load(LoadRequestBuilder().Build());
  banner->Show();
  // Show came before the ad had loaded, so the wish is remembered but nothing is drawn yet.
  EXPECT_THAT(visible(), IsEmpty());
  Seconds(0.5);
  EXPECT_THAT(visible(), ElementsAre("unit-b Bottom"));
  banner->Hide();
  EXPECT_THAT(visible(), IsEmpty());
  // Hiding keeps the loaded ad, so it can be shown again without another Load.
  banner->Show();
  banner->Destroy();
  EXPECT_THAT(visible(), IsEmpty());
  // Shown before its ad came, it is recorded as shown when it comes onto the screen.
  EXPECT_THAT(Shows(), ElementsAre("banner unit-b not-ready", "banner unit-b shown", "banner unit-b shown"));
}

TEST(AdEventTest, HandlersAreAttachedAndDetachedByIdentity) {
  AdEvent<int> event;
  std::vector<std::string> heard;
  // Only the address of this variable matters; together with the name it identifies a handler.
  const int owner = 0;
  event.Subscribe({&owner, "a"}, [&](const int& v) { heard.push_back(fmt::format("a{}", v)); });
  event.Subscribe({&owner, "b"}, [&](const int& v) { heard.push_back(fmt::format("b{}", v)); });
  // The same identity may be attached twice, and then both copies are called, in the order they
  // were attached: a1, b1, a1.
  event.Subscribe({&owner, "a"}, [&](const int& v) { heard.push_back(fmt::format("a{}", v)); });
  event.Raise(1);
  // Takes off one copy, the later one: the next raise gives a2 before b2, so the first copy has
  // kept its place at the front.
  event.Unsubscribe({&owner, "a"});
  event.Unsubscribe({nullptr, "b"});  // another owner's handler of that name: none attached
  event.Raise(2);
  EXPECT_THAT(heard, ElementsAre("a1", "b1", "a1", "a2", "b2"));
  EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST_F(SimulatedAdNetworkTest, AClosedHandlerMayReplaceTheAdItIsHearing) {
  Set("interstitial.show=1");
  std::shared_ptr<Interstitial> current;
  int created = 0;
  // A std::function rather than a plain lambda, because the closed handler has to call it again
  // for the ad after this one.
  std::function<void()> next = [&] {
    if (current) current->Destroy();
    // When called from the closed handler, this releases the test's pointer to the very ad whose
    // event is being raised. The ad and its handlers must last until that call has returned.
    current = network.CreateInterstitial("unit-" + std::to_string(++created));  // drops the one closing
    current->closed.Subscribe({this, "next"}, [&] { next(); });
    current->Load(LoadRequestBuilder().Build());
  };
  next();
  Seconds(0.5);
  current->Show();
  // Long enough for the 1 s show to end and for the handler to replace the ad once. The second ad
  // is loaded but not shown, so the chain stops at two.
  Seconds(1.25);
  EXPECT_EQ(created, 2);
  EXPECT_THAT(Requests(), ElementsAre("interstitial unit-1", "interstitial unit-2"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// On the real clock (the window) the services' thread raises events at its own times while frames
// run, and no frame waits for it: the events arrive at some frame start, on the main thread. Under
// ThreadSanitizer this is the run that shows the hand-over is sound.
TEST(SimulatedAdsRealTimeTest, EventsArriveWhileFramesRunWithoutHoldingThemUp) {
  Log::SetEcho(false);
  Engine engine;
  // With real time on, the service thread keeps its own time and does not wait for the frames to
  // move it.
  SimulatedAds& ads = engine.AddSystem(std::make_unique<SimulatedAds>(
      engine.Time(), SimulatedAds::Options{3, {"account-1", "app-1", false}, /*realTime=*/true}));
  std::string error;
  ASSERT_TRUE(ads.Settings().Apply("fill=0,latency=0.05,message=nothing today", error)) << error;
  const std::thread::id mainId = std::this_thread::get_id();
  auto video = ads.Network()->SharedRewardedVideo();
  std::vector<std::string> heard;
  video->failedToLoad.Subscribe({nullptr, "probe"}, [&](const std::string& message) {
    EXPECT_EQ(std::this_thread::get_id(), mainId);
    heard.push_back(message);
  });

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  int loads = 0;
  while (loads < 20 && Clock::now() - start < std::chrono::seconds(10)) {
    // The next load starts only after the last failure was heard, since a new load would make the
    // older answer be dropped. Zero equals zero at the start, which sets off the first one.
    if (heard.size() == static_cast<std::size_t>(loads)) {
      video->Load(LoadRequestBuilder().Build(), "unit-r");
      ++loads;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto now = Clock::now();
    // Each frame is given the time that really passed, so the engine's clock keeps up with the
    // service thread's.
    engine.Frame(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  // The twentieth answer can still be on its way when the loop above ends. These frames wait for
  // it, for some 10 s at most, so a lost event fails the count instead of hanging the test.
  for (int i = 0; i < 5000 && heard.size() < static_cast<std::size_t>(loads); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.Frame(0.002f);
  }
  EXPECT_EQ(loads, 20);
  EXPECT_EQ(heard.size(), 20u);
  // The handler checked that it ran on the main thread; this shows that the same events were
  // raised on the other one.
  for (const AdEventRecord& event : ads.TakeEvents()) EXPECT_EQ(event.raisedOn, ads.ServiceThread());
}

}  // namespace
}  // namespace platform
