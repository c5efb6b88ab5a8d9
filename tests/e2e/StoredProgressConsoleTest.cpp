// What the player sees of the saved progress when the store cannot save it, or holds values that
// make no sense: never a count that is not on the disk, never a count out of its domain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::AskBlock;
using testing::ChildProcess;
using ::testing::Contains;
using ::testing::Not;
using testing::RunProgram;

constexpr const char* kNoticeLine = "Canvas/SaveNotice label - - PROGRESS IS NOT BEING SAVED";

std::string StoredDiamonds(const std::string& folder) {
  return RunProgram({ROLLWAY_BINARY, "console", "--data-dir", folder}, "pref Diamond\n").output;
}

// Plays the autopilot's run until the store says it stopped saving, or a minute has passed.
void PlayUntilTheStoreFails(ChildProcess& console) {
  for (const char* command : {"load Playing", "step 1", "autopilot on", "send MenuManager.Play"}) {
    ASSERT_EQ(Ask(console, command), "ok") << command;
  }
  for (int second = 0; second < 60 && Ask(console, "prefs-status") != "failing"; ++second) {
    ASSERT_EQ(Ask(console, "seconds 1"), "ok");
  }
}

// A disk that fills during a run (here a limit on the size of any file the program writes, the way
// a full disk refuses to let a file grow): the diamonds picked up after that are not shown as
// owned, the HUD says that the progress is not being saved, and what shows is what the next start
// finds.
TEST(StoredProgressConsoleTest, ADiskThatFillsDuringARunShowsWhatItHolds) {
  platform::ScratchFolder data;
  const std::string folder = data.Path().string();
  ASSERT_EQ(RunProgram({ROLLWAY_BINARY, "console", "--data-dir", folder}, "pref Diamond 100\n").output,
            "ok\n");
  // Room for SQLite's shared-memory file (32 KiB) and a write-ahead log of a few writes. A file
  // grown past it fails with EFBIG, as a write to a full disk fails with ENOSPC; the signal the
  // system sends with it is ignored, as the game would never see one from a full disk.
  ChildProcess console({"/bin/sh", "-c", "trap '' XFSZ; exec /usr/bin/prlimit --fsize=40000 \"$0\" \"$@\"",
                        ROLLWAY_BINARY, "console", "--data-dir", folder, "--seed", "3"});
  EXPECT_EQ(Ask(console, "prefs-status"), "saving");
  PlayUntilTheStoreFails(console);
  ASSERT_EQ(Ask(console, "prefs-status"), "failing");

  const std::string shown = Ask(console, "pref Diamond");
  EXPECT_GT(std::stoi(shown), 100) << "some diamonds were saved before the disk filled";
  EXPECT_EQ(Ask(console, "text Canvas/HUD/Diamonds/Count"), shown);
  EXPECT_THAT(AskBlock(console, "ui"), Contains(kNoticeLine));
  console.WriteLine("quit");
  EXPECT_EQ(console.Wait(), 0);
  EXPECT_EQ(StoredDiamonds(folder), shown + "\n");
}

// Where no store can be opened at all, nothing is shown as saved either: the defaults, and the
// notice.
TEST(StoredProgressConsoleTest, AStoreThatSavesNothingShowsTheDefaultsAndTheNotice) {
  platform::ScratchFolder scratch;
  const std::string notAFolder = (scratch.Path() / "file").string();
  std::ofstream(notAFolder) << "a file where the data folder should be";
  ChildProcess console({ROLLWAY_BINARY, "console", "--data-dir", notAFolder, "--seed", "3"});
  EXPECT_EQ(Ask(console, "prefs-status"), "nowhere");
  EXPECT_EQ(Ask(console, "pref Diamond 5000"), "error: \"Diamond\" could not be saved");
  EXPECT_EQ(Ask(console, "pref Diamond"), "none");
  for (const char* command :
       {"load Playing", "step 1", "autopilot on", "send MenuManager.Play", "seconds 20"}) {
    ASSERT_EQ(Ask(console, command), "ok") << command;
  }
  EXPECT_EQ(Ask(console, "text Canvas/HUD/Diamonds/Count"), "100");
  EXPECT_THAT(AskBlock(console, "ui"), Contains(kNoticeLine));
  EXPECT_EQ(console.Wait(), 0);
  EXPECT_THAT(console.ErrorOutput(), ::testing::HasSubstr("changes will not be saved"));
}

// A saved count of the right type but out of its domain (a store edited by hand, or written by a
// faulty build) shows in its domain.
TEST(StoredProgressConsoleTest, CountsOutOfTheirDomainShowInIt) {
  platform::ScratchFolder data;
  ChildProcess console({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()});
  for (const char* command : {"pref StoreMagnet -7", "pref Diamond -2147483648", "pref ballPickedID 99",
                              "load Playing", "step 1", "tap Canvas/StartMenu/ShopButton", "step 1"}) {
    ASSERT_EQ(Ask(console, command), "ok") << command;
  }
  EXPECT_EQ(Ask(console, "text Canvas/ShopUI/Magnet/Own"), "OWN: 0");
  EXPECT_EQ(Ask(console, "text Canvas/ShopUI/TopBar/Diamonds/Count"), "0");
  EXPECT_THAT(AskBlock(console, "ui"), Not(Contains(kNoticeLine))) << "the store saves";
  EXPECT_EQ(console.Wait(), 0);
  EXPECT_THAT(console.ErrorOutput(),
              ::testing::AllOf(::testing::HasSubstr("stored \"StoreMagnet\" is -7"),
                               ::testing::HasSubstr("stored \"Diamond\" is -2147483648"),
                               ::testing::HasSubstr("stored \"ballPickedID\" is 99")));
}

}  // namespace
}  // namespace rollway
