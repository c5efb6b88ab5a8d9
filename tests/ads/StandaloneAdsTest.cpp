/*
 * Checks two standalone ad components, one on the main simulated network and one on a second
 * network. The first asks for an ad when it starts and after an ad closes, and lets a show request
 * wait as long as it takes. The second asks for a new ad on each show call, whether or not one was
 * loaded. Reading Requests, Shows or LogLines also clears them, so each check covers only what
 * happened since the one before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/Extra_Ads.h"
#include "ads/ReklamInterstitial.h"
#include "platform/ads/SimulatedSecondAdNetwork.h"
#include "platform/core/ClassRegistry.h"

namespace rollway {
namespace {

using testing::AdsWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReklamInterstitialTest : public AdsWorld {
 protected:
  ReklamInterstitial& Interstitial() {
    ReklamInterstitial& component =
        Place<ReklamInterstitial>("Standalone", [](ReklamInterstitial& r) { r.reklamKimligi = "unit-s"; });
    Step();  // it asks for its first ad before its first frame
    return component;
  }
};

TEST_F(ReklamInterstitialTest, ReklamAcFalseDoesNothing) {
  ReklamInterstitial& component = Interstitial();
  Seconds(1);
  LogLines();
  component.ReklamAc(false);
  Seconds(1);
  EXPECT_THAT(LogLines(), IsEmpty());
  EXPECT_THAT(Shows(), IsEmpty());
  EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
}

TEST_F(ReklamInterstitialTest, ReklamAcTrueShowsALoadedAdAtOnceAndItsCloseAsksForTheNext) {
  Set("interstitial.show=1");
  ReklamInterstitial& component = Interstitial();
  EXPECT_THAT(Requests(), ElementsAre("interstitial unit-s"));
  Seconds(1);
  LogLines();
  component.ReklamAc(true);
  EXPECT_THAT(LogLines(), ElementsAre("info: Çalıştı"));
  EXPECT_THAT(Shows(), ElementsAre("interstitial shown"));  // in the same call, no frame later
  // Just past the one second the ad stays on the screen.
  Seconds(1.05);
  EXPECT_THAT(Requests(), ElementsAre("interstitial unit-s"));
}

TEST_F(ReklamInterstitialTest, AShowRequestWaitsWithoutLimitForAnAdThatNeverComes) {
  Set("interstitial.fill=0");
  ReklamInterstitial& component = Interstitial();
  component.ReklamAc(true);
  // Each call starts its own wait; the second does not replace the first.
  component.ReklamAc(true);
  Seconds(120);
  EXPECT_EQ(world.Engine().Routines().RunningCount(), 2u);
  EXPECT_THAT(Requests(), ElementsAre("interstitial unit-s"));  // a failure is not retried

  // Once an ad loads, every waiting request ends in that frame: one shows it, the other finds the
  // screen taken.
  Set("interstitial.fill=1");
  // Asked for by hand, because a failed request is not repeated; the ad then loads within the 0.55
  // s.
  component.YeniReklamAl();
  Seconds(0.55);
  EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
  EXPECT_THAT(Shows(), ElementsAre("interstitial shown", "interstitial busy"));
}

using ExtraAdsTest = AdsWorld;

TEST_F(ExtraAdsTest, ShowingAsksForTheNextAdEvenWithNothingLoaded) {
  Extra_Ads& extra = Place<Extra_Ads>("Extra");
  const platform::ClassInfo& info = extra.Class();
  // Reaches the operation by its registered name, so the names used here have to match the
  // registration exactly.
  auto call = [&](const char* name) { info.FindOperation(name)->call(extra, nullptr); };

  call("ShowInterstital");
  EXPECT_THAT(Shows(), ElementsAre("extra not-ready"));
  // The only request so far: placing the component sent none.
  EXPECT_EQ(Requests().size(), 1u);
  Seconds(0.5);
  call("ShowInterstital");
  EXPECT_THAT(Shows(), ElementsAre("extra shown"));
  EXPECT_EQ(Requests().size(), 1u);

  call("LoadInterstital");
  EXPECT_TRUE(ads.SecondNetworkSimulation().Initialised());
  EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
}  // namespace rollway
