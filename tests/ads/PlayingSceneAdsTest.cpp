/*
 * Loads the playing scene twice in one engine and checks that its ad managers carry over while the
 * scene's own interstitial starts afresh. The fixture's recorded ad requests show who asked again,
 * and component searches show that nothing was doubled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdProductIds.h"
#include "ads/EngineAds.h"
#include "ads/ReklamInterstitial.h"
#include "ads/ReklamScript.h"
#include "game/SceneNames.h"
#include "platform/ads/SimulatedVideoAdService.h"

namespace rollway {
namespace {

using testing::AdsWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PlayingSceneAdsTest = AdsWorld;

TEST_F(PlayingSceneAdsTest, OneSetOfManagersServesEveryLoadOfTheScene) {
  const AdProductIds& ids = AdProductIds::Build();
  // A single id set is enough to skip, because the requests expected below are spelled with the
  // test ids.
  if (!ids.bannerId.empty() || !ids.interstitialId.empty() || !ids.rewardedVideoId.empty()) {
    GTEST_SKIP() << "this build has ad unit ids of its own";
  }
  const std::string testInterstitial = ReklamScript::kTestInterstitialId;
  world.Engine().LoadScene(kPlayingScene);
  Step();
  // Without ids of its own the game asks for the network's test ads.
  EXPECT_THAT(Requests(), ElementsAre(std::string("banner ") + ReklamScript::kTestBannerId,
                                      "interstitial " + testInterstitial,
                                      std::string("rewarded ") + ReklamScript::kTestRewardedVideoId, "video ",
                                      "video rewardedVideo", "interstitial " + testInterstitial));
  // Kept so that the pointer can be compared after the second load.
  EngineAds* wrapper = EngineAds::Instance.Get();
  ASSERT_NE(wrapper, nullptr);
  Seconds(1);
  EXPECT_TRUE(ReklamScript::InterstitialHazirMi());
  EXPECT_TRUE(wrapper->isRewardedAdReady());

  world.Engine().LoadScene(kPlayingScene);
  Step(2);
  // Only the stand-alone interstitial, which lives with the scene, asks again.
  EXPECT_THAT(Requests(), ElementsAre("interstitial " + testInterstitial));
  EXPECT_EQ(EngineAds::Instance.Get(), wrapper);
  EXPECT_EQ(ads.VideoSimulation().InitialiseCalls(), 1);
  auto& engine = world.Engine();
  // Inactive objects are searched too, so a duplicate that was merely switched off would still be
  // counted.
  EXPECT_EQ(engine.FindComponents<ReklamScript>(platform::Search::IncludeInactive).size(), 1u);
  EXPECT_EQ(engine.FindComponents<EngineAds>(platform::Search::IncludeInactive).size(), 1u);
  EXPECT_EQ(engine.FindComponents<ReklamInterstitial>(platform::Search::IncludeInactive).size(), 1u);
  EXPECT_TRUE(ReklamScript::InterstitialHazirMi());
}

}  // namespace
}  // namespace rollway
