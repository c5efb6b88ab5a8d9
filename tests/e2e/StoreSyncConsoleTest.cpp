// Saved values survive a power cut once they are synced to the disk: the game syncs after what must
// never be lost and where a phone may lose it, and nowhere in between (a run's diamonds wait).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::ChildProcess;

class StoreSyncConsoleTest : public ::testing::Test {
 protected:
  std::string Ask(const std::string& command) { return testing::Ask(console, command); }
  void Run(const std::vector<std::string>& commands) {
    for (const std::string& command : commands) ASSERT_EQ(Ask(command), "ok") << command;
  }
  /// A write is left waiting for the disk, then `commands` (a moment that matters) must sync it.
  void ExpectSyncedBy(const std::vector<std::string>& commands) {
    ASSERT_EQ(Ask("pref Probe " + std::to_string(++probe)), "ok");
    ASSERT_EQ(Ask("prefs-unsynced"), "1");
    Run(commands);
    EXPECT_EQ(Ask("prefs-unsynced"), "0") << "not synced by " << commands.front();
  }

  platform::ScratchFolder data;
  ChildProcess console{{ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "2"}};
  int probe = 0;
};

TEST_F(StoreSyncConsoleTest, TheGameSyncsAtEveryMomentThatMatters) {
  Run({"load Playing", "seconds 1", "pref Diamond 5000", "prefs-sync"});

  // In the menus.
  ExpectSyncedBy({"focus-lost", "step 1"});
  EXPECT_EQ(Ask("state"), "Menu");
  ExpectSyncedBy({"send SettingsMenu.Increase MusicVolume"});
  ExpectSyncedBy({"send SettingsMenu.Toggle Vibration"});
  ExpectSyncedBy({"settings-reset"});
  ExpectSyncedBy({"send ShopControllerUI.BuyMagnet"});
  EXPECT_EQ(Ask("pref Diamond"), "4900");
  ExpectSyncedBy({"send MenuManager.WatchVideoAd", "ads finish", "step 1"});
  EXPECT_EQ(Ask("pref Diamond"), "5100");

  // A run: the diamonds it picks up wait for the disk until it pauses.
  Run({"autopilot on", "send MenuManager.Play", "seconds 20"});
  ASSERT_EQ(Ask("state"), "Playing");
  EXPECT_NE(Ask("prefs-unsynced"), "0") << "no diamond was picked up in 20 s";
  Run({"send PauseMenu.Pause"});
  EXPECT_EQ(Ask("prefs-unsynced"), "0");
  ExpectSyncedBy({"send PauseMenu.Resume", "seconds 1", "focus-lost", "step 1"});
  EXPECT_EQ(Ask("state"), "Pause");
  ExpectSyncedBy({"send PauseMenu.Resume", "send AskingContinueUI.UseDiamond"});
  ExpectSyncedBy({"send GameManager.GameOver"});
  ExpectSyncedBy({"send PauseMenu.QuitToMenu", "step 10"});
  EXPECT_EQ(Ask("state"), "Menu");
  ExpectSyncedBy({"send SettingsMenu.ConfirmResetProgress", "step 2"});
  EXPECT_EQ(Ask("pref Diamond"), "none");
}

// Every committed write counts, a removal of them all too, until a sync asked for by hand.
TEST_F(StoreSyncConsoleTest, ASyncByHandEmptiesTheCountAndNothingToSyncIsNoFailure) {
  EXPECT_EQ(Ask("prefs-sync"), "ok");
  Run({"pref Diamond 1", "pref Diamond 2", "prefs-clear"});
  EXPECT_EQ(Ask("prefs-unsynced"), "3");
  EXPECT_EQ(Ask("prefs-sync"), "ok");
  EXPECT_EQ(Ask("prefs-unsynced"), "0");
  EXPECT_EQ(Ask("prefs-sync now"), "error: usage: prefs-sync");
}

}  // namespace
}  // namespace rollway
