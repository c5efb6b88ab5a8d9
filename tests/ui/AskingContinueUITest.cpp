/*
 * Checks the prompt that offers a continue after the first game over: paying diamonds, watching a
 * rewarded video, or letting three seconds run out. The tests open it through a real run, then
 * call the prompt's methods directly and look at the game state, the saved diamonds and the
 * visible panels. Whether PAY is open is settled when the prompt opens, so the balance has to be
 * saved before the game over. Timing is in game time, moved on by the test world's frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/EngineAds.h"
#include "game/GlobalValue.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "ui/AskingContinueUI.h"
#include "ui/PlayingUiWorld.h"

namespace rollway {
namespace {

using ::testing::Contains;
using State = GameManager::State;

constexpr const char* kPay = "Canvas/AskUI/Card/UseGemButton";
constexpr const char* kVideo = "Canvas/AskUI/Card/RewardedButton";

/// A run that has just met its first game over, with the continue prompt open.
class AskingContinueUITest : public testing::PlayingUiWorld {
 protected:
  // Leaves the prompt open over a finished run, with `prompt` pointing at its component. The order
  // matters: the video needs its second to become ready, and the diamonds must be saved before the
  // prompt decides about PAY.
  void OpenPrompt(std::int32_t diamonds) {
    world.Seconds(1);  // the rewarded video is ready
    GlobalValue::SetStoreDiamond(diamonds);
    Menu().Play();
    GameOver();
    ASSERT_TRUE(Shown("Canvas/AskUI"));
    prompt = &Find<AskingContinueUI>();
    // Lines logged while getting here are dropped, so a test that reads the log finds its own.
    platform::Log::TakeLines();
  }
  AskingContinueUI* prompt = nullptr;
};

TEST_F(AskingContinueUITest, PayingExactlyTheCostContinuesAndLeavesNothing) {
  OpenPrompt(500);
  EXPECT_EQ(Text("Canvas/AskUI/Card/UseGemButton/Cost"), "500");
  EXPECT_TRUE(Interactable(kPay));
  prompt->UseDiamond();
  world.Step();
  EXPECT_EQ(GlobalValue::StoreDiamond(), 0);
  EXPECT_EQ(GameState(), State::Playing);
  EXPECT_FALSE(Shown("Canvas/AskUI"));
  EXPECT_TRUE(Shown("Canvas/HUD/RespawnCount"));
}

TEST_F(AskingContinueUITest, AShortPurseKeepsThePayButtonShutEvenWhenDiamondsArriveLater) {
  OpenPrompt(499);
  EXPECT_FALSE(Interactable(kPay));
  EXPECT_TRUE(Interactable(kVideo));
  // Called past the shut button, to show that the method itself refuses a purse one diamond short
  // of the 500.
  prompt->UseDiamond();
  EXPECT_EQ(GlobalValue::StoreDiamond(), 499) << "nothing spent";
  EXPECT_EQ(GameState(), State::GameOver);
  GlobalValue::SetStoreDiamond(5000);
  world.Step(10);
  EXPECT_FALSE(Interactable(kPay)) << "decided once, when the prompt opened";
}

TEST_F(AskingContinueUITest, PayIsShutFromThePromptsFirstFrameAndTheBalanceIsShown) {
  world.Seconds(1);
  GlobalValue::SetStoreDiamond(120);
  Menu().Play();
  world.Step();
  // No frame runs between this call and the checks on the buttons, so they see the prompt as it
  // first appears.
  Game().GameOver();  // the prompt opens now; its first frame is drawn before its component starts
  ASSERT_TRUE(Shown("Canvas/AskUI"));
  EXPECT_FALSE(Interactable(kPay)) << "120 diamonds of 500";
  EXPECT_TRUE(Interactable(kVideo));
  world.Step();
  EXPECT_EQ(Text("Canvas/AskUI/Diamonds/Count"), "120");
  // Shut, PAY keeps its own hue: it does not pass for NO THANKS.
  const platform::Button& pay = *At(kPay).Get<platform::Button>();
  const platform::Button& skip = *At("Canvas/AskUI/Card/SkipButton").Get<platform::Button>();
  // Green has to lead both red and blue, which keeps the shut button from fading to grey.
  EXPECT_GT(pay.disabledColor.g, pay.disabledColor.r + 0.05f);
  EXPECT_GT(pay.disabledColor.g, pay.disabledColor.b + 0.05f);
  // The colours are cut to three components so that a difference in alpha alone cannot pass.
  EXPECT_GT(glm::length(glm::vec3(pay.disabledColor) - glm::vec3(skip.normalColor)), 0.15f);
}

TEST_F(AskingContinueUITest, TheBarEmptiesLinearlyAndTheGameOverPanelFollowsAfterThreeSeconds) {
  OpenPrompt(500);
  platform::GameObject& bar = At("Canvas/AskUI/Card/Timer");
  const double opened = world.Engine().Time().GameTime();
  world.Seconds(1.5);
  // Half of the three seconds is gone. The tolerance of 0.03 is worth 0.09 s, a little over five
  // frames.
  EXPECT_NEAR(bar.GetTransform().LocalScale().x, 0.5f, 0.03f);
  while (Shown("Canvas/AskUI") && world.Engine().Time().GameTime() - opened < 5) world.Step();
  // The loop above gives up after 5 seconds, so a prompt that stays open fails here instead of
  // hanging the test.
  EXPECT_NEAR(world.Engine().Time().GameTime() - opened, 3.0, 0.1);
  EXPECT_TRUE(Shown("Canvas/GameOverUI"));
  EXPECT_EQ(bar.GetTransform().LocalScale().x, 0.0f);
}

TEST_F(AskingContinueUITest, ThePromptWaitsWhileThePlayerIsAway) {
  OpenPrompt(500);
  platform::GameObject& bar = At("Canvas/AskUI/Card/Timer");
  platform::Input& input = *world.Engine().GetSystem<platform::Input>();
  world.Seconds(1);
  input.NotifyFocusLost();  // a phone call
  world.Seconds(10);
  EXPECT_TRUE(Shown("Canvas/AskUI")) << "the continue is not spent while the player is away";
  // One second of three was used before the focus went, leaving (3 - 1) / 3; the ten seconds away
  // take nothing off.
  EXPECT_NEAR(bar.GetTransform().LocalScale().x, 2.0f / 3, 0.03f);
  input.NotifyFocusGained();
  // With the second from before, 2.5 seconds are counted and the prompt is still open; one more
  // makes 3.5, past its end.
  world.Seconds(1.5);
  EXPECT_TRUE(Shown("Canvas/AskUI")) << "it counts on from where it was";
  world.Seconds(1);
  EXPECT_TRUE(Shown("Canvas/GameOverUI"));
}

TEST_F(AskingContinueUITest, AContinueDropsAGameOverQueuedBeforeIt) {
  world.Seconds(1);
  GlobalValue::SetStoreDiamond(500);
  Menu().Play();
  world.Step();
  // Counting from this call, the first game over is due at 1.0 s and the second, queued at 0.5 s,
  // at 1.5 s. The prompt is therefore open at 1.1 s with the second still pending.
  Game().BallFalling();  // the game over follows in a second
  world.Seconds(0.5);
  Game().GameOverDelay(1);  // and an obstacle met while falling queues another, half a second later
  world.Seconds(0.6);
  ASSERT_TRUE(Shown("Canvas/AskUI"));
  Find<AskingContinueUI>().UseDiamond();
  // This reaches 3.1 s on that count, well past 1.5 s but still inside the three-second countdown
  // that began at 1.1 s.
  world.Seconds(2);  // past the moment the second game over would have come, in the countdown
  EXPECT_EQ(GameState(), State::Playing);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 0);
  EXPECT_FALSE(Shown("Canvas/GameOverUI"));
}

TEST_F(AskingContinueUITest, OnlyAVideoWatchedToItsEndContinuesAndPaysTheBonus) {
  struct Case {
    const char* outcome;
    bool continues;
    const char* logLine;
  };
  const Case cases[] = {{"finished", true, "info: The ad was successfully shown."},
                        {"skipped", false, "info: The ad was skipped before reaching the end."},
                        {"failed", false, "error: The ad failed to be shown."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    GlobalValue::restartAndStartGameImmediately = false;
    // A reload gives each outcome a fresh run. Without it, the continue used up in the first case
    // would keep the prompt from opening in the next.
    Load();
    Ads(std::string("video.show=0.5,video.outcome=") + c.outcome);
    OpenPrompt(100);
    // Any value but 0 would do: it makes the reset visible.
    EngineAds::Instance->counter = 2;
    prompt->ShowRewardedAd();
    EXPECT_EQ(EngineAds::Instance->counter, 0) << "the count toward the next interstitial starts again";
    // Long enough for the half-second video to end, short enough that the prompt's three seconds
    // have not run out.
    world.Seconds(0.6);
    std::vector<std::string> lines;
    for (const auto& line : platform::Log::TakeLines()) {
      lines.push_back((line.level == platform::LogLevel::Info ? "info: " : "error: ") + line.text);
    }
    EXPECT_THAT(lines, Contains(c.logLine));
    // A finished video adds 100 to the 100 held and the continue costs no diamonds; the other
    // outcomes leave the balance alone.
    EXPECT_EQ(GlobalValue::StoreDiamond(), c.continues ? 200 : 100);
    EXPECT_EQ(GameState(), c.continues ? State::Playing : State::GameOver);
    if (c.continues) {
      EXPECT_THAT(Sounds(), Contains("Rewarded"));
    } else {
      EXPECT_TRUE(Shown("Canvas/AskUI")) << "the prompt stays open with its countdown";
    }
  }
}

}  // namespace
}  // namespace rollway
