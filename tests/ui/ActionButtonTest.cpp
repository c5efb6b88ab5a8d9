/*
 * Drives the HUD's power-up buttons through stock, active time and cool-down, and reads the
 * results from the labels, bars and fills on the canvas. A test sets the saved stock, shows the
 * HUD without starting a run, and fires a power-up. The ball's own record says whether the
 * power-up is in use, and the buttons react to it on the next frame. That is why most checks of
 * the display come after a step, while spending can be checked straight after a press.
 */
#include <gtest/gtest.h>

#include "ball/BallController.h"
#include "game/GlobalValue.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiSystem.h"
#include "ui/ActionButton.h"
#include "ui/PlayingUiWorld.h"

namespace rollway {
namespace {

class ActionButtonTest : public testing::PlayingUiWorld {
 protected:
  // The stocks are saved before the HUD goes active, so its first frame already has them to show.
  // The stock of X2 is not touched here.
  void StartRun(std::int32_t shields, std::int32_t magnets = 2) {
    GlobalValue::SetStoreShield(shields);
    GlobalValue::SetStoreMagnet(magnets);
    // The HUD without a run: the ball stays frozen and the run cannot end under a long cool-down.
    Menu().UI->SetActive(true);
    world.Step();
    buttons = &Find<ActionButton>();
  }
  /// The shield's power-up ends on the ball, and a frame passes: the first frame of the cool-down.
  void UntilShieldCools() {
    // Ending the shield on the ball by hand saves waiting out its time; the button notices at the
    // next frame and begins to cool down.
    Game().Ball->powerUps[PowerUpKind::Shield].isUsing = false;
    world.Step();
    ASSERT_TRUE(Shown("Canvas/HUD/ShieldButton/Seconds"));
  }
  float ShieldFill() { return At("Canvas/HUD/ShieldButton/CoolDown").Get<platform::Picture>()->fillAmount; }
  ActionButton* buttons = nullptr;
};

TEST_F(ActionButtonTest, TheStockGatesTheButtonAndEachFireSpendsOne) {
  StartRun(0);
  EXPECT_FALSE(Interactable("Canvas/HUD/ShieldButton"));
  EXPECT_EQ(Text("Canvas/HUD/ShieldButton/Count"), "0");

  GlobalValue::SetStoreShield(1);
  world.Step();
  EXPECT_TRUE(Interactable("Canvas/HUD/ShieldButton"));
  // Firing takes the one shield in stock, so the button shuts again at the following frame.
  buttons->Fire(PowerUpKind::Shield);
  world.Step();
  EXPECT_EQ(GlobalValue::StoreShield(), 0);
  EXPECT_FALSE(Interactable("Canvas/HUD/ShieldButton"));
  EXPECT_EQ(Text("Canvas/HUD/ShieldButton/Count"), "0");
}

TEST_F(ActionButtonTest, PressingWhileActiveOrCoolingSpendsNothingAndOtherKindsStillFire) {
  StartRun(3, 3);
  buttons->Fire(PowerUpKind::Shield);
  world.Step();
  // The first shield is still up one frame later, so this press is refused and the stock stays at
  // 3 - 1 = 2.
  buttons->Fire(PowerUpKind::Shield);
  world.Step();
  EXPECT_EQ(GlobalValue::StoreShield(), 2);
  // The button's interactable state follows the stock, not the cool-down, so a refused press can
  // come from a button that looks open.
  EXPECT_TRUE(Interactable("Canvas/HUD/ShieldButton")) << "stock remains";
  buttons->Fire(PowerUpKind::Magnet);
  EXPECT_EQ(GlobalValue::StoreMagnet(), 2) << "one kind's cool-down never blocks another";
}

TEST_F(ActionButtonTest, TheCoolDownCountsWholeSecondsDownAndThenTheButtonFiresAgain) {
  StartRun(3);
  buttons->Fire(PowerUpKind::Shield);
  // The fill is set by the press itself, before a frame has run.
  EXPECT_EQ(ShieldFill(), 1.0f);
  ASSERT_TRUE(Game().Ball->IsUsing(PowerUpKind::Shield)) << "the ball's shield is up";
  world.Seconds(0.5);
  EXPECT_TRUE(Shown("Canvas/HUD/ShieldButton/ActiveBar"));
  // The expected width is the share of time left: a power-up of 10 seconds would stand at 1 - 0.5
  // / 10 = 0.95. The tolerance leaves room for a frame's difference.
  EXPECT_NEAR(At("Canvas/HUD/ShieldButton/ActiveBar").GetTransform().LocalScale().x,
              1 - 0.5f / Game().Ball->powerUps[PowerUpKind::Shield].time, 0.02f)
      << "the bar shrinks over the power-up's time";
  EXPECT_FALSE(Shown("Canvas/HUD/ShieldButton/Seconds")) << "no cool-down while it lasts";
  UntilShieldCools();
  EXPECT_FALSE(Shown("Canvas/HUD/ShieldButton/ActiveBar"));
  // Seconds are rounded down: after one frame 30 - 1/60 is about 29.98, which reads 29, while the
  // fill is about 0.999.
  EXPECT_EQ(Text("Canvas/HUD/ShieldButton/Seconds"), "29") << "the first frame of a 30-second cool-down";
  EXPECT_GT(ShieldFill(), 0.99f);
  std::string last;
  // The label is read before each step, so when the loop ends `last` holds the text of the final
  // visible frame.
  while (Shown("Canvas/HUD/ShieldButton/Seconds")) {
    last = Text("Canvas/HUD/ShieldButton/Seconds");
    world.Step();
    // A limit on game time turns a cool-down that does not end into a failure instead of an
    // endless loop.
    ASSERT_LT(world.Engine().Time().GameTime(), 120) << "the cool-down never ended";
  }
  EXPECT_EQ(last, "0") << "the last second reads 0";
  EXPECT_EQ(ShieldFill(), 0.0f);
  buttons->Fire(PowerUpKind::Shield);
  // Two presses have been paid for, 3 - 2 = 1, which shows that the second was accepted.
  EXPECT_EQ(GlobalValue::StoreShield(), 1);
}

TEST_F(ActionButtonTest, AShieldFromABoxStartsItsBarFullAndTheBarStaysWithinTheButton) {
  StartRun(3);
  buttons->Fire(PowerUpKind::Shield);
  world.Seconds(Game().Ball->powerUps[PowerUpKind::Shield].time + 1);  // worn out, cooling down
  // Both conditions must hold for the rest to mean anything: the new shield has to arrive in the
  // middle of a cool-down.
  ASSERT_FALSE(Game().Ball->IsUsing(PowerUpKind::Shield));
  ASSERT_TRUE(Shown("Canvas/HUD/ShieldButton/Seconds"));
  Game().Ball->ActivePowerUp(PowerUpKind::Shield);  // as a random box grants it, with no press
  const platform::Transform& bar = At("Canvas/HUD/ShieldButton/ActiveBar").GetTransform();
  for (int frame = 0; Game().Ball->IsUsing(PowerUpKind::Shield); ++frame) {
    world.Step();
    // The shield can run out during the step, and the bar is not judged on that frame.
    if (!Game().Ball->IsUsing(PowerUpKind::Shield)) break;
    ASSERT_GE(bar.LocalScale().x, 0) << "frame " << frame;
    ASSERT_LE(bar.LocalScale().x, 1) << "frame " << frame;
    if (frame == 0) {
      EXPECT_GT(bar.LocalScale().x, 0.99f) << "full as it starts";
    }
    EXPECT_FALSE(Shown("Canvas/HUD/ShieldButton/Seconds")) << "the bar's place is the seconds' too";
  }
  EXPECT_EQ(GlobalValue::StoreShield(), 2) << "the box's shield is free";
}

TEST_F(ActionButtonTest, TheCoolDownSecondsNeverCoverTheCaptionOrTheCount) {
  StartRun(3, 3);
  GlobalValue::SetStoreX2(3);
  for (const PowerUpKind kind : {PowerUpKind::Shield, PowerUpKind::Magnet, PowerUpKind::X2})
    buttons->Fire(kind);
  // The buttons get one frame with all three power-ups in use; ending them together afterwards
  // makes all three cool down at once.
  world.Step();
  for (const PowerUpKind kind : {PowerUpKind::Shield, PowerUpKind::Magnet, PowerUpKind::X2}) {
    Game().Ball->powerUps[kind].isUsing = false;
  }
  world.Step();
  auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  auto rect = [&](const std::string& path) { return At(path).Get<platform::Widget>()->ScreenRect(); };
  auto& ui = *world.Engine().GetSystem<platform::UiSystem>();
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1080, 2340), glm::ivec2(2560, 1080)}) {
    ui.LayOut(screen);
    for (const char* button : {"Canvas/HUD/ShieldButton", "Canvas/HUD/MagnetButton", "Canvas/HUD/X2Button"}) {
      SCOPED_TRACE(std::string(button) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
      const std::string at(button);
      ASSERT_TRUE(Shown(at + "/Seconds"));
      EXPECT_FALSE(overlap(rect(at + "/Seconds"), rect(at + "/Count")));
      EXPECT_FALSE(overlap(rect(at + "/Seconds"), rect(at + "/Label")));
    }
  }
}

TEST_F(ActionButtonTest, AContinueClearsTheCoolDowns) {
  StartRun(3);
  buttons->Fire(PowerUpKind::Shield);
  UntilShieldCools();
  // About 30 seconds of cool-down remain here, so a label hidden one frame later must have been
  // cleared by the continue.
  Game().Continue();
  world.Step();
  EXPECT_FALSE(Shown("Canvas/HUD/ShieldButton/Seconds"));
  EXPECT_EQ(ShieldFill(), 0.0f);
  buttons->Fire(PowerUpKind::Shield);
  EXPECT_EQ(GlobalValue::StoreShield(), 1) << "fired again at once";
}

}  // namespace
}  // namespace rollway
