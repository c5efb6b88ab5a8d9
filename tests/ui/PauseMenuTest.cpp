/*
 * Pauses, resumes, restarts and leaves runs in the loaded Playing scene, then checks the game
 * state, the clock, the ball and the stored progress. Input goes in through Press, which posts a
 * key and steps one frame, or straight to the pause menu. The scene normally loads at the start
 * menu, so StartRun comes before whatever needs a run; the quit test gets its run from the restart
 * flag instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ball/BallController.h"
#include "game/DevMode.h"
#include "game/GlobalValue.h"
#include "platform/input/Input.h"
#include "ui/PauseMenu.h"
#include "ui/PlayingUiWorld.h"

namespace rollway {
namespace {

using State = GameManager::State;
using platform::Key;

class PauseMenuTest : public testing::PlayingUiWorld {
 protected:
  void StartRun() {
    Menu().Play();
    world.Seconds(1);
  }
  void Press(Key key) {
    world.Engine().GetSystem<platform::Input>()->PressKey(key);
    world.Step();
  }
  glm::vec3 BallAt() { return Game().Ball->GetTransform().Position(); }
};

TEST_F(PauseMenuTest, EveryWayToPauseStopsTheRunUntilItResumesWhereItWas) {
  StartRun();
  const std::function<void()> ways[] = {
      [&] { Press(Key::Escape); },
      [&] { Press(Key::P); },
      [&] { Press(Key::GamepadStart); },
      [&] {
        // Focus loss is told to the input system, not to the pause menu, so this also covers the
        // link between the two.
        world.Engine().GetSystem<platform::Input>()->NotifyFocusLost();
        world.Step();
      },
      [&] { Find<PauseMenu>().Pause(); },
  };
  // The ways share one scene: each pass has to end with the run going again, or the next would
  // have nothing to pause.
  for (const auto& pause : ways) {
    pause();
    ASSERT_EQ(GameState(), State::Pause);
    EXPECT_TRUE(Shown("Canvas/PauseUI"));
    const glm::vec3 at = BallAt();
    const double gameTime = world.Engine().Time().GameTime();
    world.Seconds(2);
    EXPECT_EQ(BallAt(), at) << "nothing moves while paused";
    EXPECT_EQ(world.Engine().Time().GameTime(), gameTime);

    Find<PauseMenu>().Resume();
    world.Seconds(0.5);
    EXPECT_EQ(GameState(), State::Playing);
    EXPECT_FALSE(Shown("Canvas/PauseUI"));
    EXPECT_GT(world.Engine().Time().GameTime(), gameTime);
  }
}

TEST_F(PauseMenuTest, PausingWorksOnlyDuringARun) {
  Press(Key::Escape);
  EXPECT_EQ(GameState(), State::Menu);
  EXPECT_FALSE(Shown("Canvas/PauseUI"));
  StartRun();
  GameOver();
  // A finished run must stay finished: a pause here would replace GameOver with Pause.
  Press(Key::P);
  EXPECT_EQ(GameState(), State::GameOver);
  EXPECT_FALSE(Shown("Canvas/PauseUI"));
}

TEST_F(PauseMenuTest, RestartFromThePausePanelStartsANewRunWithTimeRunning) {
  StartRun();
  Press(Key::Escape);
  Find<PauseMenu>().RestartRun();
  world.Seconds(1);
  EXPECT_EQ(GameState(), State::Playing);
  EXPECT_EQ(world.Engine().Time().TimeScale(), 1.0f);
  EXPECT_LT(Game().ballDistance, 20) << "a new run";
}

TEST_F(PauseMenuTest, QuitToMenuGoesBackToTheStartMenuEvenAfterARestart) {
  // With this flag set, loading the scene goes straight into a run. Quitting has to win over it,
  // or the player would land in another run instead of the menu.
  GlobalValue::restartAndStartGameImmediately = true;
  Load();
  ASSERT_EQ(GameState(), State::Playing);
  Press(Key::Escape);
  Find<PauseMenu>().QuitToMenu();
  world.Seconds(1);
  EXPECT_EQ(GameState(), State::Menu);
  EXPECT_TRUE(Shown("Canvas/StartMenu"));
  EXPECT_EQ(world.Engine().Time().TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, TheRKeyRestartsTheRunForPlayersAndClearsTheStoreForDevelopers) {
  StartRun();
  GlobalValue::SetStoreDiamond(77);
  Press(Key::R);
  world.Seconds(1);
  EXPECT_TRUE(GlobalValue::restartAndStartGameImmediately) << "restarted";
  EXPECT_EQ(GlobalValue::StoreDiamond(), 77) << "progress kept";

  // In developer mode the same key empties the store, and the diamond count falls from 77 to the
  // 100 an empty store reads as.
  DevMode::enabled = true;
  Press(Key::R);
  world.Step();
  EXPECT_EQ(GlobalValue::StoreDiamond(), 100) << "the developer key cleared the store";
}

TEST_F(PauseMenuTest, ARunLeftThroughThePauseKeepsItsBestDistance) {
  const std::function<void()> ways[] = {
      [&] { Find<PauseMenu>().RestartRun(); },
      [&] { Find<PauseMenu>().QuitToMenu(); },
      [&] { Press(Key::R); },
  };
  for (const auto& leave : ways) {
    // Cleared for each way, so that a best distance saved by the way before cannot pass for this
    // one's.
    GlobalValue::SetBestDistance(0);
    StartRun();
    world.Seconds(3);
    const int reached = Game().ballDistance;
    ASSERT_GT(reached, 0);
    Press(Key::Escape);
    leave();
    world.Seconds(0.5);
    EXPECT_EQ(GlobalValue::BestDistance(), reached);
    Load();
  }
}

}  // namespace
}  // namespace rollway
