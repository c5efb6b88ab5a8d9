/*
 * Checks the video ad simulation from initialising through filling, showing and refilling its
 * placements. Settings given as text steer the outcome, simulated time moves in frames, and the
 * fixture's lists of requests, shows and events tell what happened. A placement has to be filled
 * before it can be shown, and a result comes back in a later frame, never inside the call that
 * asked for the show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/ads/SimulatedVideoAdService.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SimulatedVideoAdServiceTest : public AdsFixture {
 protected:
  // The reference below is bound before this body runs, so the placement can be added through it.
  SimulatedVideoAdServiceTest() { video.AddPlacement("rewardedVideo"); }
  SimulatedVideoAdService& video = ads.VideoSimulation();
};

TEST_F(SimulatedVideoAdServiceTest, PlacementsFillOnceInitialised) {
  EXPECT_FALSE(video.PlacementReady("rewardedVideo"));
  video.Initialise("", true);  // test mode serves test ads without a game id
  // The default placement has an empty name, so its request ends in a space. It is asked for along
  // with the added one.
  EXPECT_THAT(Requests(), ElementsAre("video ", "video rewardedVideo"));
  EXPECT_FALSE(video.PlacementReady());
  Seconds(0.5);
  EXPECT_TRUE(video.PlacementReady());
  EXPECT_TRUE(video.PlacementReady("rewardedVideo"));
  EXPECT_FALSE(video.PlacementReady("elsewhere"));
}

TEST_F(SimulatedVideoAdServiceTest, WithoutAGameIdOutsideTestModeOrWithoutSupportItStaysOff) {
  video.Initialise("", false);
  EXPECT_FALSE(video.Initialised());
  // Taking the lines also empties the log, so the last check below sees only what the unsupported
  // case wrote.
  const auto lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);

  Set("video.supported=false");
  EXPECT_FALSE(video.Supported());
  video.Initialise("game-1", false);
  Seconds(1);
  EXPECT_FALSE(video.PlacementReady("rewardedVideo"));
  EXPECT_THAT(Requests(), IsEmpty());
  EXPECT_THAT(Log::TakeLines(), IsEmpty());
}

TEST_F(SimulatedVideoAdServiceTest, AShownVideoReportsHowItEndedOnTheMainThreadAndTheSlotRefills) {
  struct Case {
    const char* outcome;
    VideoAdResult result;
    bool reachesScreen;
  };
  const Case cases[] = {
      {"finished", VideoAdResult::Finished, true},
      {"skipped", VideoAdResult::Skipped, true},
      {"failed", VideoAdResult::Failed, false},
  };
  video.Initialise("game-1", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    Set(fmt::format("video.outcome={},video.show=4", c.outcome));
    // Fills the slot: in the first round from the request made by initialising, later from the one
    // made by the show before.
    Seconds(0.5);
    ASSERT_TRUE(video.PlacementReady("rewardedVideo"));
    // Drops the requests so far, leaving only the refill for the check at the end of the round.
    Requests();
    std::vector<VideoAdResult> results;
    const std::thread::id mainThread = std::this_thread::get_id();
    video.ShowPlacement("rewardedVideo", [&](VideoAdResult result) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      results.push_back(result);
    });
    EXPECT_FALSE(video.PlacementReady("rewardedVideo"));
    EXPECT_EQ(ads.Showing().has_value(), c.reachesScreen);
    EXPECT_THAT(results, IsEmpty());
    // A video that reaches the screen runs its 4 s; a failed one has nothing to play and reports
    // within a quarter second.
    Seconds(c.reachesScreen ? 4 : 0.25);
    EXPECT_THAT(results, ElementsAre(c.result));
    EXPECT_FALSE(ads.Showing());
    EXPECT_THAT(Requests(), ElementsAre("video rewardedVideo"));  // asks for the next at once
  }
  EXPECT_THAT(Shows(), ElementsAre("video rewardedVideo shown", "video rewardedVideo shown",
                                   "video rewardedVideo failed"));
}

TEST_F(SimulatedVideoAdServiceTest, ShowingWhatIsNotReadyFailsInTheNextFrame) {
  std::vector<VideoAdResult> results;
  video.ShowPlacement("rewardedVideo", [&](VideoAdResult result) { results.push_back(result); });
  // Takes no callback, so it adds an event below but no entry in results.
  video.ShowDefaultPlacement();
  EXPECT_THAT(results, IsEmpty());
  Frame();
  EXPECT_THAT(results, ElementsAre(VideoAdResult::Failed));
  EXPECT_THAT(Shows(), ElementsAre("video rewardedVideo not-ready", "video  not-ready"));
  EXPECT_THAT(Events(), ElementsAre("video result failed", "video result failed"));
}

TEST_F(SimulatedVideoAdServiceTest, AnUnfilledPlacementAsksAgainLater) {
  Set("video.fill=0");
  video.Initialise("game-1", false);
  Seconds(0.5);
  Requests();
  Set("video.fill=1");
  // Stops just short of the retry, so that the single frame after it is the one that asks again.
  Seconds(SimulatedVideoAdService::kRefillSeconds - 0.25);
  EXPECT_THAT(Requests(), IsEmpty());
  Frame();
  EXPECT_THAT(Requests(), ElementsAre("video ", "video rewardedVideo"));
  Seconds(0.5);
  EXPECT_TRUE(video.PlacementReady("rewardedVideo"));
}

}  // namespace
}  // namespace platform
