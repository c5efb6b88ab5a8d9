/*
 * Follows the menu manager through a whole game: start menu, HUD, continue prompt, countdown, game
 * over panel, shop, restart and exit. Tests call its methods or change the saved values and the
 * game's fields, step the world, and read which panels are shown and what their labels say. Panels
 * switch as soon as a method is called, while labels and buttons that mirror a value catch up on
 * the next frame. Two fixtures differ in their ads: one leaves the settings as they are, the other
 * gives the ad services nothing to show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/EngineAds.h"
#include "ball/BallController.h"
#include "game/GlobalValue.h"
#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/core/Log.h"
#include "platform/ui/UiAnimation.h"
#include "ui/PlayingUiWorld.h"

namespace rollway {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = GameManager::State;

class MenuManagerTest : public testing::PlayingUiWorld {};

class MenuManagerWithoutVideoTest : public testing::PlayingUiWorld {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, so the settings are there
  // before any set-up work that reads them.
  MenuManagerWithoutVideoTest() { adSettings = "interstitial.fill=0,video.fill=0"; }
};

TEST_F(MenuManagerTest, OpensOnTheStartMenuAloneAndPlayShowsTheHud) {
  const char* hidden[] = {"Canvas/HUD",     "Canvas/AskUI",     "Canvas/GameOverUI",
                          "Canvas/ShopUI",  "ShopBalls",        "Canvas/AskWatchRewardedVideo",
                          "Canvas/PauseUI", "Canvas/SettingsUI"};
  EXPECT_TRUE(Shown("Canvas/StartMenu"));
  for (const char* path : hidden) EXPECT_FALSE(Shown(path)) << path;
  EXPECT_EQ(GameState(), State::Menu);

  Menu().Play();
  world.Step();
  EXPECT_EQ(GameState(), State::Playing);
  EXPECT_TRUE(Shown("Canvas/HUD"));
  EXPECT_FALSE(Shown("Canvas/StartMenu"));
  EXPECT_FALSE(Shown("Canvas/HUD/RespawnCount")) << "the countdown shows only after a continue";
  EXPECT_THAT(Sounds(), Contains("Click"));
}

TEST_F(MenuManagerTest, TheHudFollowsTheStoreAndTheRunEveryFrame) {
  struct Case {
    std::int32_t diamonds, best, distance, level;
    const char *diamondText, *bestText, *distanceText, *levelText;
  };
  // The second row saves -3 diamonds and expects "0": a negative count is shown as zero.
  const Case cases[] = {
      {100, 0, 0, 0, "100", "BEST: 0M", "0M", "LEVEL 0"},
      {-3, 120, 57, 2, "0", "BEST: 120M", "57M", "LEVEL 2"},  // a count out of its domain shows in it
  };
  for (const Case& c : cases) {
    GlobalValue::SetStoreDiamond(c.diamonds);
    GlobalValue::SetBestDistance(c.best);
    // The run's numbers are written straight into the game while the start menu is still up, so
    // the HUD's labels are checked without playing and without being visible.
    Game().ballDistance = c.distance;
    Game().currentLevel = c.level;
    world.Step();
    EXPECT_EQ(Text("Canvas/HUD/Diamonds/Count"), c.diamondText);
    EXPECT_EQ(Text("Canvas/HUD/Best"), c.bestText);
    EXPECT_EQ(Text("Canvas/StartMenu/Best"), c.bestText);
    EXPECT_EQ(Text("Canvas/HUD/Distance"), c.distanceText);
    EXPECT_EQ(Text("Canvas/HUD/Level"), c.levelText);

    // Text written over a label from elsewhere gives way to the value again at the next frame,
    // though the value has not changed.
    for (const char* path : {"Canvas/HUD/Diamonds/Count", "Canvas/HUD/Best", "Canvas/HUD/Level"}) {
      At(path).Get<platform::Label>()->SetText("written elsewhere");
    }
    world.Step();
    EXPECT_EQ(Text("Canvas/HUD/Diamonds/Count"), c.diamondText);
    EXPECT_EQ(Text("Canvas/HUD/Best"), c.bestText);
    EXPECT_EQ(Text("Canvas/HUD/Level"), c.levelText);
  }
}

TEST_F(MenuManagerTest, TheDiamondCounterPulsesAtEveryChangeUpOrDown) {
  auto& pulse = *At("Canvas/StartMenu/Diamonds").Get<platform::UiAnimation>();
  world.Seconds(1);
  EXPECT_FALSE(pulse.Playing()) << "nothing changed";
  // The second value is lower than the first, so a fall is covered as well as a change from the
  // opening balance.
  for (const std::int32_t diamonds : {150, 40}) {
    GlobalValue::SetStoreDiamond(diamonds);
    world.Step();
    EXPECT_TRUE(pulse.Playing()) << "to " << diamonds;
    EXPECT_EQ(pulse.PlayingTrigger(), "collect");
    // A second is enough for the pulse to finish, so the next round cannot mistake an old pulse
    // for a new one.
    world.Seconds(1);
    EXPECT_FALSE(pulse.Playing());
  }
  // Other saved values, and the same count saved again, leave it still.
  GlobalValue::SetStoreMagnet(7);
  // The loop left the count at 40, so this save changes nothing.
  GlobalValue::SetStoreDiamond(40);
  world.Step();
  EXPECT_FALSE(pulse.Playing());
}

TEST_F(MenuManagerTest, TheFreeDiamondsOfferFollowsTheRewardedVideo) {
  world.Seconds(1);  // the video service fills its placement
  EXPECT_EQ(Text("Canvas/StartMenu/FreeDiamondsButton/Label"), "FREE 200");
  EXPECT_TRUE(Interactable("Canvas/StartMenu/FreeDiamondsButton"));

  Menu().ShowAskWatchRewardedVideo();
  EXPECT_TRUE(Shown("Canvas/AskWatchRewardedVideo"));
  EXPECT_THAT(Sounds(), Contains("Click"));
  Menu().HideAskWatchRewardedVideo();
  EXPECT_FALSE(Shown("Canvas/AskWatchRewardedVideo"));
}

TEST_F(MenuManagerWithoutVideoTest, WithoutARewardedVideoTheOfferStaysShutAndSilent) {
  world.Seconds(1);
  EXPECT_EQ(Text("Canvas/StartMenu/FreeDiamondsButton/Label"), "No ad available now!");
  EXPECT_EQ(Text("Canvas/AskWatchRewardedVideo/Card/WatchButton/Label"), "No ad available now!");
  EXPECT_FALSE(Interactable("Canvas/StartMenu/FreeDiamondsButton"));
  // The result is ignored on purpose: the call takes the sounds made so far, and the check at the
  // end then hears just what the refused offer plays.
  Sounds();
  Menu().ShowAskWatchRewardedVideo();
  world.Step();
  EXPECT_FALSE(Shown("Canvas/AskWatchRewardedVideo"));
  EXPECT_THAT(Sounds(), IsEmpty());
}

TEST_F(MenuManagerTest, TheFirstGameOverOffersAContinueAndTheSecondGoesToTheGameOverPanel) {
  Menu().Play();
  world.Seconds(1);
  GameOver();
  // The run's one continue is marked as used when it is offered, before the player has accepted
  // it.
  EXPECT_TRUE(Game().isUseRespawn);
  EXPECT_TRUE(Shown("Canvas/AskUI"));
  EXPECT_FALSE(Shown("Canvas/HUD"));

  Game().Continue();
  // The countdown lasts three seconds; the extra tenth puts the next game over in a run that is
  // moving again.
  world.Seconds(3.1);
  ASSERT_EQ(GameState(), State::Playing);
  // Written just before the game over, so the panel has a known distance to show.
  Game().ballDistance = 42;
  GameOver();
  EXPECT_FALSE(Shown("Canvas/AskUI")) << "no second continue in one run";
  EXPECT_TRUE(Shown("Canvas/GameOverUI"));
  EXPECT_EQ(Text("Canvas/GameOverUI/Card/Distance"), "42M");
}

TEST_F(MenuManagerTest, TheRespawnCountdownShowsThreeTwoOneAndReleasesTheBallAfterTheThird) {
  Menu().Play();
  world.Seconds(0.5);
  GameOver();
  Game().Continue();
  BallController& ball = *Game().Ball;
  // Taken right after the continue with no frame in between, so the times below count from the
  // moment it was granted.
  const double start = world.Engine().Time().GameTime();
  std::vector<std::pair<double, std::string>> seen;
  // Three counts of one second fit in 3.2 s, with a little left to see the label go and the ball
  // released.
  while (world.Engine().Time().GameTime() - start < 3.2) {
    if (Shown("Canvas/HUD/RespawnCount")) {
      const std::string text = Text("Canvas/HUD/RespawnCount");
      // A number stays up for about sixty frames but is stored once, with the time it was first
      // seen.
      if (seen.empty() || seen.back().second != text)
        seen.emplace_back(world.Engine().Time().GameTime() - start, text);
      EXPECT_FALSE(ball.IsPlaying()) << "released early, at " << text;
    }
    world.Step();
  }
  // Stops the test here if a count is missing or extra, since the lines below index three entries.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second, "3");
  EXPECT_EQ(seen[1].second, "2");
  EXPECT_EQ(seen[2].second, "1");
  // The tolerance is just over one frame, 1/60 s or about 0.017 s.
  EXPECT_NEAR(seen[1].first - seen[0].first, 1.0, 0.02);
  EXPECT_NEAR(seen[2].first - seen[1].first, 1.0, 0.02);
  EXPECT_FALSE(Shown("Canvas/HUD/RespawnCount"));
  EXPECT_TRUE(ball.IsPlaying());
  EXPECT_TRUE(Shown("Canvas/HUD"));
}

TEST_F(MenuManagerTest, RestartReloadsTheSceneAndEveryLaterLoadStartsTheRunAtOnce) {
  Menu().Play();
  GameOver();
  // Opens the panel directly, going round the continue prompt that this first game over brings up.
  Menu().ShowGameOverUI();
  Menu().Restart();
  EXPECT_TRUE(GlobalValue::restartAndStartGameImmediately);
  // Gives the reload time to happen and the new scene time to start its run.
  world.Seconds(1);
  EXPECT_EQ(GameState(), State::Playing) << "the new scene skipped the start menu";
  EXPECT_FALSE(Shown("Canvas/StartMenu"));
  EXPECT_TRUE(Shown("Canvas/HUD"));
  EXPECT_FALSE(Game().isUseRespawn) << "a fresh run offers its continue again";

  // The flag is still set after the first reload, so this load begins a run too. Tests that need
  // the start menu clear it before loading.
  Load();
  EXPECT_EQ(GameState(), State::Playing);
}

TEST_F(MenuManagerTest, ClosingTheShopReturnsToThePanelOfTheGameState) {
  struct Case {
    State state;
    bool startMenu, gameOver;
  };
  // Two states have a panel to go back to, the menu and the game over; playing and paused expect
  // neither.
  for (const Case c : {Case{State::Menu, true, false}, Case{State::GameOver, false, true},
                       Case{State::Playing, false, false}, Case{State::Pause, false, false}}) {
    SCOPED_TRACE(GameManager::StateName(c.state));
    Menu().OpenShop();
    world.Step();
    EXPECT_TRUE(Shown("Canvas/ShopUI"));
    EXPECT_TRUE(Shown("ShopBalls"));
    EXPECT_FALSE(Shown("Canvas/StartMenu"));
    // Set while the shop is open, because closing it is what reads the state and picks the panel.
    Game().state = c.state;
    Menu().CloseShop();
    world.Step();
    EXPECT_FALSE(Shown("Canvas/ShopUI"));
    EXPECT_FALSE(Shown("ShopBalls"));
    EXPECT_EQ(Shown("Canvas/StartMenu"), c.startMenu);
    EXPECT_EQ(Shown("Canvas/GameOverUI"), c.gameOver);
    // Both panels are hidden again so that one opened by this case is not taken for the next
    // one's: the game over panel would fail the playing case.
    Menu().StartMenu->SetActive(false);
    Menu().GameOverUI->SetActive(false);
  }
}

TEST_F(MenuManagerTest, RateOpensTheStoreLinkWhereThereIsOneAndExitQuits) {
  auto& app = *world.Engine().GetSystem<platform::AppServices>();
  // The headless backend records the opened links, and it is dereferenced below.
  ASSERT_NE(app.Headless(), nullptr);
  // The button's visibility follows the link at the next frame, so each change of the link is
  // followed by a step.
  Menu().androidLink.clear();  // a build without a store page
  world.Step();
  EXPECT_FALSE(Shown("Canvas/StartMenu/RateButton")) << "a RATE that opens nothing is not offered";

  Menu().androidLink = "https://example.org/rollway";
  world.Step();
  ASSERT_TRUE(Shown("Canvas/StartMenu/RateButton"));
  platform::Log::TakeLines();
  // Clicking the button itself, not calling a menu method, also tests that the two are connected.
  At("Canvas/StartMenu/RateButton").Get<platform::Button>()->Click();
  EXPECT_THAT(app.Headless()->OpenedUrls(), ElementsAre("https://example.org/rollway"));
  std::vector<std::string> logged;
  for (const platform::LogLine& line : platform::Log::TakeLines()) logged.push_back(line.text);
  EXPECT_THAT(logged, Contains("opening the store page https://example.org/rollway"));
  Menu().ExitGame();
  // Exit leaves a request behind and does not end the process, so the test can read it.
  EXPECT_TRUE(app.QuitRequested());
}

TEST_F(MenuManagerWithoutVideoTest,
       WithNeitherWayToContinueTheGameOverPanelFollowsAtOnceAndCountsTowardAnAd) {
  // One diamond short of the 500 a continue costs; with no video to watch either, both ways are
  // shut.
  GlobalValue::SetStoreDiamond(499);
  Menu().Play();
  GameOver();
  EXPECT_FALSE(Shown("Canvas/AskUI"));
  EXPECT_TRUE(Shown("Canvas/GameOverUI"));
  EXPECT_THAT(Sounds(), Contains("Click")) << "the prompt's own skip";
  // Reaching the game over panel has added one to the count toward an interstitial.
  EXPECT_EQ(EngineAds::Instance->counter, 1);
}

}  // namespace
}  // namespace rollway
