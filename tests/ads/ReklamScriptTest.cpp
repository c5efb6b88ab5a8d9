/*
 * Drives ReklamScript against a simulated ad network and checks when it asks for banner,
 * interstitial and rewarded ads, when it shows them and how it recovers from failures. A test sets
 * the network's behaviour with Set, places a manager, which sends its first requests during
 * placement, and moves simulated time on with Seconds. Options meant for those first requests are
 * therefore set before placement. Requests, Shows and LogLines return what was recorded since
 * their last call, so a bare call clears earlier entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "AdsWorld.h"
#include "ads/ReklamScript.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace rollway {
namespace {

using testing::AdsWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kTestBanner = ReklamScript::kTestBannerId;
const std::string kTestInterstitial = ReklamScript::kTestInterstitialId;
const std::string kTestRewarded = ReklamScript::kTestRewardedVideoId;

class ReklamScriptTest : public AdsWorld {
 protected:
  // Test mode is switched on before configure runs, so a case can still turn it off. Both happen
  // before the manager sends its first requests, which is why ids set here already appear in them.
  ReklamScript& Manager(const std::function<void(ReklamScript&)>& configure = {}) {
    return Place<ReklamScript>("Ads", [&](ReklamScript& r) {
      r.testModu = true;
      if (configure) configure(r);
    });
  }
  // Counts every routine running in the engine, not just the manager's, so the tests count on
  // nothing else in the world running one.
  std::size_t Waits() { return world.Engine().Routines().RunningCount(); }
};

// --- The id rule ---------------------------------------------------------------------------------

struct IdCase {
  // With test mode off, own ids are used and a missing one switches its format off. With it on,
  // the test ids are used unless a device id is given as well.
  bool testModu;
  // Matters only in test mode: it then tags each request and lets the own ids through, with the
  // test ids filling in where there are none.
  const char* device;
  bool ownIds;
  std::vector<std::string> requests;
};

class ReklamScriptIdRule : public ReklamScriptTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(ReklamScriptIdRule, EachFormatRequestsTheIdTheRuleGives) {
  const IdCase& c = GetParam();
  Manager([&](ReklamScript& r) {
    r.testModu = c.testModu;
    r.testDeviceID = c.device;
    if (c.ownIds) {
      r.bannerKimligi = "own-b";
      r.interstitialKimligi = "own-i";
      r.rewardedVideoKimligi = "own-r";
    }
  });
  EXPECT_EQ(Requests(), c.requests);
  if (c.requests.empty()) {
    // Every format is off: showing does nothing at all.
    ReklamScript::InsterstitialGoster();
    ReklamScript::RewardedReklamGoster(nullptr);
    ReklamScript::BannerGoster();
    // One second is well inside the 2.5 s interstitial and 10 s rewarded waits, so a wait started
    // by these calls would still be counted below.
    Seconds(1);
    EXPECT_FALSE(ReklamScript::InterstitialHazirMi());
    EXPECT_THAT(Requests(), IsEmpty());
    EXPECT_THAT(Shows(), IsEmpty());
    EXPECT_EQ(Waits(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReklamScriptIdRule,
    ::testing::Values(IdCase{false, "", true, {"banner own-b", "interstitial own-i", "rewarded own-r"}},
                      IdCase{false, "DEV", true, {"banner own-b", "interstitial own-i", "rewarded own-r"}},
                      IdCase{false, "", false, {}},
                      IdCase{true,
                             "",
                             true,
                             {"banner " + kTestBanner, "interstitial " + kTestInterstitial,
                              "rewarded " + kTestRewarded}},
                      IdCase{true,
                             "DEV",
                             true,
                             {"banner own-b test-device=DEV", "interstitial own-i test-device=DEV",
                              "rewarded own-r test-device=DEV"}},
                      IdCase{true,
                             "DEV",
                             false,
                             {"banner " + kTestBanner + " test-device=DEV",
                              "interstitial " + kTestInterstitial + " test-device=DEV",
                              "rewarded " + kTestRewarded + " test-device=DEV"}}));

// The own ids appear although test mode is on, because a device id is set. Trimming covers tabs as
// well as spaces, and the device id is trimmed in the field itself, not only in the request.
TEST_F(ReklamScriptTest, IdsAreRequestedWithoutTheirSpacesAndTaggedForChildrenWhenAsked) {
  ReklamScript& manager = Manager([](ReklamScript& r) {
    r.bannerKimligi = "  own-b\t";
    r.interstitialKimligi = " own-i ";
    r.rewardedVideoKimligi = "own-r  ";
    r.testDeviceID = " DEV ";
    r.cocuklaraYonelikReklamGoster = true;
  });
  EXPECT_THAT(Requests(), ElementsAre("banner own-b test-device=DEV child-directed",
                                      "interstitial own-i test-device=DEV child-directed",
                                      "rewarded own-r test-device=DEV child-directed"));
  EXPECT_EQ(manager.testDeviceID, "DEV");
}

// --- Interstitial waits --------------------------------------------------------------------------

struct StaleCase {
  double age;
  bool renewed;
};

class ReklamScriptStale : public ReklamScriptTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(ReklamScriptStale, AnInterstitialRequestTenSecondsOldIsRenewedBeforeTheWait) {
  // With this latency neither the first request nor its renewal can load during the test, so the
  // wait runs out and nothing is shown.
  Set("interstitial.latency=100");
  Manager();
  Requests();
  Seconds(GetParam().age);
  ReklamScript::InsterstitialGoster();
  if (GetParam().renewed) {
    EXPECT_THAT(Requests(), ElementsAre("interstitial " + kTestInterstitial));
  } else {
    EXPECT_THAT(Requests(), IsEmpty());
  }
  EXPECT_EQ(Waits(), 1u);
  Seconds(2.6);
  EXPECT_EQ(Waits(), 0u);
  EXPECT_THAT(Shows(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReklamScriptStale,
                         ::testing::Values(StaleCase{5, false}, StaleCase{12, true}));

TEST_F(ReklamScriptTest, ASecondShowRequestReplacesTheFirstWait) {
  // The ad loads at 4.3 s, between the ends of the two waits, so only the second wait can show it.
  // At 2 s the request is still too young to be renewed, which would have moved the load.
  Set("interstitial.latency=4.3");
  Manager();
  Seconds(1);
  ReklamScript::InsterstitialGoster();
  Seconds(1);
  ReklamScript::InsterstitialGoster();
  EXPECT_EQ(Waits(), 1u);
  // The wait from the first call would have ended at 3.5 s; the second one's lasts until 4.5 s.
  Seconds(2.25);
  EXPECT_THAT(Shows(), IsEmpty());
  Seconds(0.1);
  EXPECT_THAT(Shows(), ElementsAre("interstitial shown"));
  EXPECT_EQ(Waits(), 0u);
}

struct WaitCase {
  const char* format;
  // Latency in seconds. The show call follows placement with no time between, so load and wait
  // start together: 2.4 falls inside the interstitial's 2.5 s and 2.6 outside.
  double loadsAfter;
  bool shownByTheWait;
};

class ReklamScriptWait : public ReklamScriptTest, public ::testing::WithParamInterface<WaitCase> {
 protected:
  void Show() {
    if (GetParam().format == std::string("interstitial")) {
      ReklamScript::InsterstitialGoster();
    } else {
      ReklamScript::RewardedReklamGoster(nullptr);
    }
  }
};

TEST_P(ReklamScriptWait, AnAdLoadingWithinTheWaitShowsThenAndALaterOneAtTheNextRequest) {
  const WaitCase& c = GetParam();
  Set(fmt::format("{}.latency={}", c.format, c.loadsAfter));
  Manager();
  Show();
  Seconds(c.loadsAfter + 0.05);
  const std::string shown = std::string(c.format) + " shown";
  if (c.shownByTheWait) {
    EXPECT_THAT(Shows(), ElementsAre(shown));
    return;
  }
  EXPECT_THAT(Shows(), IsEmpty());
  EXPECT_EQ(Waits(), 0u);
  Show();
  EXPECT_THAT(Shows(), ElementsAre(shown));  // at once, in the call
}

INSTANTIATE_TEST_SUITE_P(Cases, ReklamScriptWait,
                         ::testing::Values(WaitCase{"interstitial", 2.4, true},
                                           WaitCase{"interstitial", 2.6, false},
                                           WaitCase{"rewarded", 9.9, true},
                                           WaitCase{"rewarded", 10.1, false}));

// --- Failures and closes -------------------------------------------------------------------------

class ReklamScriptRetry : public ReklamScriptTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReklamScriptRetry, AFailedFormatIsLoggedAndRequestedAgainThirtySecondsLater) {
  const std::string format = GetParam();
  Set(fmt::format("{0}.fill=0,{0}.message=No fill for {0}", format));
  Manager();
  Requests();
  LogLines();
  if (format == "interstitial") ReklamScript::InsterstitialGoster();
  if (format == "rewarded") ReklamScript::RewardedReklamGoster(nullptr);
  Seconds(0.5);
  EXPECT_THAT(LogLines(), ElementsAre("info: No fill for " + format));
  EXPECT_EQ(Waits(), 0u);  // a wait ends at once when its ad has failed
  // A banner counts as ready when the simulation has one on the screen; the other two ask the
  // manager whether an ad is loaded.
  auto ready = [&] {
    return format == "banner"         ? !ads.NetworkSimulation().VisibleBanners().empty()
           : format == "interstitial" ? ReklamScript::InterstitialHazirMi()
                                      : ReklamScript::RewardedReklamHazirMi();
  };
  EXPECT_FALSE(ready());

  Set(fmt::format("{}.fill=1", format));
  // The failure has arrived by 0.5 s and the retry is counted from it. At 30.4 s nothing has been
  // asked for yet, and by 30.6 s the one new request is out.
  Seconds(29.9);
  EXPECT_THAT(Requests(), IsEmpty());
  Seconds(0.2);
  ASSERT_EQ(Requests().size(), 1u);
  Seconds(0.5);
  if (format == "banner") {
    EXPECT_FALSE(ready());  // a retried banner stays hidden until it is asked for
    ReklamScript::BannerGoster();
  }
  EXPECT_TRUE(ready());
}

INSTANTIATE_TEST_SUITE_P(Formats, ReklamScriptRetry, ::testing::Values("banner", "interstitial", "rewarded"));

TEST_F(ReklamScriptTest, ClosingAnAdRequestsTheNextAtOnce) {
  // Each ad stays on the screen for one second and then closes by itself.
  Set("interstitial.show=1,rewarded.show=1");
  Manager();
  Seconds(0.5);
  Requests();
  ReklamScript::InsterstitialGoster();
  Seconds(1);
  EXPECT_THAT(Requests(), ElementsAre("interstitial " + kTestInterstitial));
  ReklamScript::RewardedReklamGoster(nullptr);
  Seconds(1);
  EXPECT_THAT(Requests(), ElementsAre("rewarded " + kTestRewarded));
  EXPECT_THAT(Shows(), ElementsAre("interstitial shown", "rewarded shown"));
}

TEST_F(ReklamScriptTest, TheRewardReachesTheLatestCallbackOnceOnTheMainThread) {
  Set("rewarded.show=1");
  Manager();
  Seconds(0.5);
  std::vector<std::string> heard;
  const std::thread::id mainThread = std::this_thread::get_id();
  // The name is copied into the returned function because the parameter is gone by the time the
  // reward arrives; heard and mainThread outlive it and are taken by reference.
  auto callback = [&](const char* name) {
    return [&, name](const platform::AdReward& odul) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      heard.push_back(fmt::format("{} {} {}", name, odul.type, odul.amount));
    };
  };
  ReklamScript::RewardedReklamGoster(callback("first"));
  ReklamScript::RewardedReklamGoster(callback("second"));  // the video is on the screen: only replaces
  Seconds(1.05);
  EXPECT_THAT(heard, ElementsAre("second coins 10"));
  EXPECT_THAT(Shows(), ElementsAre("rewarded shown", "rewarded busy"));

  // The next video earns a reward without a new request: nobody is called again.
  Seconds(0.5);
  // Shown through the network directly, so the manager gets no new callback. A second entry in
  // heard would mean the spent one had been kept.
  ads.Network()->SharedRewardedVideo()->Show();
  Seconds(1.05);
  EXPECT_THAT(Shows(), ElementsAre("rewarded shown"));
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ReklamScriptTest, ALaterManagerRemovesItselfAndLeavesTheFirstInCharge) {
  platform::Ref<ReklamScript> first = Manager();
  Seconds(0.5);
  Requests();
  platform::Ref<ReklamScript> second = Manager([](ReklamScript& r) { r.testModu = false; });
  Step();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_THAT(Requests(), IsEmpty());
  EXPECT_TRUE(ReklamScript::InterstitialHazirMi());
  // Inactive components are searched too, so a second manager that was merely switched off would
  // be found.
  EXPECT_EQ(world.Engine().FindComponents<ReklamScript>(platform::Search::IncludeInactive).size(), 1u);
}

}  // namespace
}  // namespace rollway
