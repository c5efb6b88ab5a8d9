/*
 * Plays whole visits to the game in a child process: starting, falling, paying to continue,
 * shopping, changing settings and using the keyboard. Commands are sent one at a time, and the
 * checks read back labels, active panels, the state and saved values. Taps and keys are mostly
 * followed by a step or some seconds, because game time passes only when the script asks for it.
 * Consoles opened within one test share the fixture's data folder, which is how the tests see what
 * is kept from one start to the next. Quit waits for the process to exit before the next one opens
 * that folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::AskBlock;
using testing::ChildProcess;
using ::testing::Contains;
using ::testing::HasSubstr;

/// The game played through its interface in the console, by tapping its controls as a finger would.
class UiFlowTest : public ::testing::Test {
 protected:
  // The fixed seed makes the path the same in each run, so the waits written in the tests stay
  // long enough.
  ChildProcess Console() {
    // No interstitials: one would hold the game for seconds after every Play.
    return ChildProcess({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "3",
                         "--ads", "interstitial.fill=0"});
  }
  // A wrong answer is recorded and the script goes on, so one failure may be followed by others
  // that stem from it; the first is the one to look at.
  void Ok(ChildProcess& console, const std::string& command) {
    EXPECT_EQ(Ask(console, command), "ok") << command;
  }
  /// Ends the console as a script does, and checks that it said so and exited cleanly.
  void Quit(ChildProcess& console) {
    EXPECT_EQ(Ask(console, "quit"), "ok");
    EXPECT_EQ(console.Wait(), 0);
  }
  /// Steers off the path and waits, at most 12 s of game time, for the state to leave Playing.
  void FallOff(ChildProcess& console) {
    Ok(console, "tilt 1");
    // Running out of turns is not a failure here. The caller's next check of the state or of the
    // panels finds a ball that is still rolling.
    for (int i = 0; i < 24 && Ask(console, "state") == "Playing"; ++i) Ok(console, "seconds 0.5");
    // Without this the tilt would stay on and steer the ball off the path again after a continue
    // or a restart.
    Ok(console, "tilt clear");
  }

  platform::ScratchFolder data;
};

TEST_F(UiFlowTest, PlayFallPayToContinueFallAgainAndRestartAtOnce) {
  ChildProcess console = Console();
  // Exactly the price of one continue, so the balance has to be 0 after paying.
  Ok(console, "pref Diamond 500");
  Ok(console, "load Playing");
  Ok(console, "step 2");
  EXPECT_EQ(Ask(console, "active Canvas/StartMenu"), "true");
  Ok(console, "tap Canvas/StartMenu/PlayButton");
  Ok(console, "step 1");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  EXPECT_EQ(Ask(console, "active Canvas/HUD"), "true");
  Ok(console, "seconds 2");
  EXPECT_THAT(Ask(console, "text Canvas/HUD/Distance"), ::testing::EndsWith("M"));

  FallOff(console);
  // FallOff returns as soon as the state has left Playing; the panel is looked for only after a
  // further 1.1 s.
  Ok(console, "seconds 1.1");
  EXPECT_EQ(Ask(console, "state"), "GameOver");
  EXPECT_EQ(Ask(console, "active Canvas/AskUI"), "true");
  EXPECT_EQ(Ask(console, "text Canvas/AskUI/Card/UseGemButton/Cost"), "500");
  Ok(console, "tap Canvas/AskUI/Card/UseGemButton");
  EXPECT_EQ(Ask(console, "pref Diamond"), "0");
  Ok(console, "step 1");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  // The countdown is read at 3 after one step and at 2 a second later. Another 2.1 s bring it past
  // 3 s in all, when the number has to be gone.
  EXPECT_EQ(Ask(console, "text Canvas/HUD/RespawnCount"), "3");
  Ok(console, "seconds 1");
  EXPECT_EQ(Ask(console, "text Canvas/HUD/RespawnCount"), "2");
  Ok(console, "seconds 2.1");
  EXPECT_EQ(Ask(console, "active Canvas/HUD/RespawnCount"), "false");
  // The state says Playing during the countdown as well, so only a changed position shows that the
  // ball is moving again.
  const std::string before = Ask(console, "pos Ball");
  Ok(console, "seconds 1");
  EXPECT_NE(Ask(console, "pos Ball"), before) << "rolling again";

  FallOff(console);
  Ok(console, "seconds 1.1");
  EXPECT_EQ(Ask(console, "active Canvas/AskUI"), "false") << "one continue per run";
  EXPECT_EQ(Ask(console, "active Canvas/GameOverUI"), "true");
  // The panel is compared with the game's own value, not a fixed number, so a change to the path
  // or the speed does not break the test.
  EXPECT_EQ(Ask(console, "text Canvas/GameOverUI/Card/Distance"),
            Ask(console, "get GameManager.ballDistance") + "M");
  EXPECT_THAT(Ask(console, "text Canvas/GameOverUI/Card/Best"), HasSubstr("BEST: "));
  Ok(console, "tap Canvas/GameOverUI/Card/RestartButton");
  Ok(console, "seconds 0.5");
  EXPECT_EQ(Ask(console, "state"), "Playing") << "the new run starts at once";
  // The start menu has to stay away: a restart goes straight into the run, unlike a fresh load of
  // the scene.
  EXPECT_EQ(Ask(console, "active Canvas/StartMenu"), "false");
  EXPECT_EQ(Ask(console, "active Canvas/HUD"), "true");
  Quit(console);
}

TEST_F(UiFlowTest, ABallBoughtAndChosenInTheShopIsWornInTheNextRun) {
  ChildProcess console = Console();
  // Exactly the price of the ball chosen below. It leaves nothing over, which the power-up part of
  // this test relies on.
  Ok(console, "pref Diamond 100");
  Ok(console, "load Playing");
  Ok(console, "step 2");
  Ok(console, "tap Canvas/StartMenu/ShopButton");
  Ok(console, "seconds 1");
  EXPECT_EQ(Ask(console, "active ShopBalls"), "true");
  Ok(console, "tap Canvas/ShopUI/NextButton");
  Ok(console, "tap Canvas/ShopUI/NextButton");
  Ok(console, "step 2");
  // Two presses of Next lead to the ball with id 2, the number that comes back in UnlockBall2,
  // ballPickedID and Skin2.
  EXPECT_EQ(Ask(console, "text Canvas/ShopUI/BuyChooseButton/Price"), "100");
  EXPECT_EQ(Ask(console, "active Canvas/ShopUI/LockSign"), "true");
  Ok(console, "tap Canvas/ShopUI/BuyChooseButton");
  Ok(console, "step 2");
  EXPECT_EQ(Ask(console, "pref Diamond"), "0");
  EXPECT_EQ(Ask(console, "pref UnlockBall2"), "1");
  // Buying only unlocks the ball. The same button then changes its meaning, and a second tap is
  // needed to wear it.
  EXPECT_EQ(Ask(console, "text Canvas/ShopUI/BuyChooseButton/State"), "CHOOSE");
  Ok(console, "tap Canvas/ShopUI/BuyChooseButton");
  Ok(console, "step 2");
  EXPECT_EQ(Ask(console, "pref ballPickedID"), "2");
  EXPECT_EQ(Ask(console, "text Canvas/ShopUI/BuyChooseButton/State"), "PICKED");

  // Short of diamonds for a power-up: the offer of a video opens over the shop.
  Ok(console, "tap Canvas/ShopUI/Magnet/BuyButton");
  Ok(console, "step 1");
  // The balance is 0 by now, so nothing may be bought; the entry is still missing from the store.
  EXPECT_EQ(Ask(console, "pref StoreMagnet"), "none");
  EXPECT_EQ(Ask(console, "active Canvas/AskWatchRewardedVideo"), "true");
  Ok(console, "tap Canvas/ShopUI/TopBar/BackButton");
  // The tap on Back was answered with ok, so only the panel still being open shows that it did not
  // get through.
  EXPECT_EQ(Ask(console, "active Canvas/ShopUI"), "true") << "the offer covers the shop";
  Ok(console, "tap Canvas/AskWatchRewardedVideo/Card/CloseButton");
  Ok(console, "tap Canvas/ShopUI/TopBar/BackButton");
  Ok(console, "seconds 1");
  EXPECT_EQ(Ask(console, "active Canvas/StartMenu"), "true");

  Ok(console, "tap Canvas/StartMenu/PlayButton");
  Ok(console, "step 1");
  // Read once the run has begun, then again after the scene is loaded anew, to see that the choice
  // comes from the store and not from the objects of the first scene.
  EXPECT_EQ(Ask(console, "get BallController.skin"), "Skin2");
  Ok(console, "load Playing");
  Ok(console, "step 2");
  EXPECT_EQ(Ask(console, "get BallController.skin"), "Skin2") << "kept for every later run";
  Quit(console);
}

TEST_F(UiFlowTest, SettingsPersistAndResetSettingsKeepsTheProgress) {
  {
    // The block ends this console's life before the next one starts, so the values read there have
    // been through the store.
    ChildProcess console = Console();
    Ok(console, "load Playing");
    Ok(console, "step 2");
    Ok(console, "tap Canvas/StartMenu/SettingsButton");
    Ok(console, "step 1");
    Ok(console, "tap Canvas/SettingsUI/Card/MusicVolumeRow/Decrease");
    Ok(console, "tap Canvas/SettingsUI/Card/InvertSteeringRow/Toggle");
    Ok(console, "step 1");
    // One press takes ten off the default of 100.
    EXPECT_EQ(Ask(console, "text Canvas/SettingsUI/Card/MusicVolumeRow/Value"), "90 %");
    EXPECT_EQ(Ask(console, "text Canvas/SettingsUI/Card/InvertSteeringRow/Toggle/Label"), "ON");
    EXPECT_THAT(AskBlock(console, "settings"), Contains("MusicVolume 90 (0..100, default 100)"));
    // Written along with the settings, so that the reset at the end has some progress it must
    // leave alone.
    Ok(console, "pref Diamond 321");
    Quit(console);
  }
  {
    ChildProcess console = Console();
    EXPECT_EQ(Ask(console, "setting MusicVolume"), "90") << "kept in the store";
    // A readout switched off stays off from the boot scene's first frame.
    EXPECT_EQ(Ask(console, "setting FrameTimeReadout 0"), "0");
    Ok(console, "load Boot");
    Ok(console, "step 2");
    EXPECT_THAT(AskBlock(console, "overlay"), ::testing::IsEmpty());
    Quit(console);
  }
  // Opens the same folder a third time, now with --reset-settings. Both settings changed in the
  // first console have to be back at their defaults.
  ChildProcess reset({ROLLWAY_BINARY, "console", "--reset-settings", "--data-dir", data.Path().string()});
  EXPECT_EQ(Ask(reset, "setting MusicVolume"), "100");
  EXPECT_EQ(Ask(reset, "setting InvertSteering"), "0");
  EXPECT_EQ(Ask(reset, "pref Diamond"), "321") << "progress untouched";
  EXPECT_EQ(Ask(reset, "prefs-unsynced"), "0") << "the reset is on the disk before play";
  Quit(reset);
}

TEST_F(UiFlowTest, TheKeyboardStartsOnEachPanelsSafeButton) {
  ChildProcess console = Console();
  // Something to lose: a reset that was confirmed by mistake would take this value away.
  Ok(console, "pref Diamond 321");
  Ok(console, "load Playing");
  Ok(console, "step 2");
  // Reset progress asked for, then Enter twice: the focus starts on Cancel.
  Ok(console, "tap Canvas/StartMenu/SettingsButton");
  Ok(console, "tap Canvas/SettingsUI/Card/ResetProgressButton");
  Ok(console, "step 1");
  for (int i = 0; i < 2; ++i) {
    Ok(console, "key Enter");
    Ok(console, "step 1");
  }
  EXPECT_EQ(Ask(console, "active Canvas/SettingsUI/ConfirmResetUI"), "false");
  // The closed dialog alone does not tell Cancel from Confirm; the diamonds still being there
  // does.
  EXPECT_EQ(Ask(console, "pref Diamond"), "321");
  Ok(console, "key Escape");  // the settings panel's back button
  Ok(console, "step 1");
  EXPECT_EQ(Ask(console, "active Canvas/SettingsUI"), "false");
  // On the start menu Enter twice plays (the first press puts the focus on Play).
  for (int i = 0; i < 2; ++i) {
    // A step after each press lets the first one set the focus before the second one uses it.
    Ok(console, "key Enter");
    Ok(console, "step 1");
  }
  EXPECT_EQ(Ask(console, "state"), "Playing");
  // P pauses the run from the keyboard, and the step lets the pause panel open before Escape is
  // sent to it.
  Ok(console, "key P");
  Ok(console, "step 1");
  EXPECT_EQ(Ask(console, "state"), "Pause");
  EXPECT_EQ(Ask(console, "active Canvas/PauseUI"), "true");
  Ok(console, "key Escape");  // the pause panel's back button resumes
  Ok(console, "step 1");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  Quit(console);
}

}  // namespace
}  // namespace rollway
