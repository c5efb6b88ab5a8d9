/*
 * Runs the second ad network's simulation through one load and one show, checking that a show
 * without a loaded ad is refused and that a loaded ad is used up by showing it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/ads/SimulatedSecondAdNetwork.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

using SimulatedSecondAdNetworkTest = AdsFixture;

TEST_F(SimulatedSecondAdNetworkTest, ItStartsItselfAndShowsEachLoadedAdOnce) {
  SecondAdNetwork& second = *ads.SecondNetwork();
  EXPECT_FALSE(second.ShowAd());
  EXPECT_TRUE(ads.SecondNetworkSimulation().Initialised());
  EXPECT_EQ(ads.SecondNetworkSimulation().Config().accountId, "account-1");

  Set("extra.show=2");
  second.LoadAd();
  Seconds(0.5);
  EXPECT_TRUE(second.ShowAd());
  ASSERT_TRUE(ads.Showing());
  EXPECT_EQ(ads.Showing()->target, AdTarget::Extra);
  EXPECT_FALSE(second.ShowAd());  // the one ad is on the screen already
  Seconds(2);
  EXPECT_FALSE(ads.Showing());
  EXPECT_THAT(Requests(), ElementsAre("extra app-1"));
  // The refused show at the top is recorded too but asks for no ad, hence three shows against one
  // request.
  EXPECT_THAT(Shows(), ElementsAre("extra app-1 not-ready", "extra app-1 shown", "extra app-1 not-ready"));
  EXPECT_THAT(Events(), ElementsAre("extra closed"));
}

}  // namespace
}  // namespace platform
