/*
 * Runs the game binary as a child process to record headless runs into a file and play that file
 * back, then compares the printed summaries. The recording has to exist before the replay starts,
 * and a scratch folder holds both it and the saved progress. The last test starts from one good
 * recording, derives damaged or foreign texts from it, and expects each to be refused with exit
 * code 1, a message on the error output and nothing on standard output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/core/ScratchFolder.h"
#include "platform/input/InputRecording.h"
#include "support/ChildProcess.h"
#include "support/TextFile.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using testing::ReadText;
using testing::RunProgram;

/// The summary without its wall-clock line, the one thing a replay cannot repeat.
std::string WithoutWallTime(const std::string& summary) {
  std::istringstream lines(summary);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    // The prefix must open the line. getline drops the line break, so it is put back here; a last
    // line without one gains it, which does no harm as both sides of a comparison pass through
    // this function.
    if (!line.starts_with("wall-seconds:")) kept += line + "\n";
  }
  return kept;
}

TEST(ReplayTest, AHeadlessReplayEndsWithTheSummaryOfTheRunThatRecordedIt) {
  platform::ScratchFolder data;
  const std::string dir = data.Path().string();
  // Some progress first, so the recorded run starts from a store that is not empty.
  ASSERT_EQ(RunProgram({ROLLWAY_BINARY, "--headless", "--seconds", "120", "--seed", "4", "--data-dir", dir})
                .exitCode,
            0);

  struct Case {
    const char* what;
    std::vector<std::string> flags;
  };
  // One case crosses the shift of the world and one ends before its time limit, so the replay has
  // to reproduce both the positions and the moment the run stops.
  const Case cases[] = {
      {"steered by the autopilot, ended on time", {"--autopilot", "--seconds", "40", "--seed", "9"}},
      // Past 1000 units down the path, where the world is shifted back toward the origin.
      {"steered by the autopilot past a shift of the world",
       {"--autopilot", "--seconds", "100", "--seed", "5"}},
      {"unsteered, ended by a game over", {"--seconds", "120", "--seed", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share this file name and the data folder, so each recording has to be replayed
    // before the next case records over it.
    const std::string file = (data.Path() / "run.replay").string();
    std::vector<std::string> record = {ROLLWAY_BINARY, "--headless", "--data-dir", dir, "--record", file};
    record.insert(record.end(), c.flags.begin(), c.flags.end());
    auto recorded = RunProgram(record);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.error;
    EXPECT_THAT(ReadText(file), HasSubstr("property store.BestDistance ")) << "the progress it started from";

    // No --data-dir is passed: the progress the recorded run started from has to come out of the
    // file itself, which is why its store property is checked above.
    auto replayed = RunProgram({ROLLWAY_BINARY, "--headless", "--replay", file});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;
    // Without this, two empty outputs would compare as equal.
    EXPECT_THAT(replayed.output, HasSubstr("distance: "));
    EXPECT_EQ(WithoutWallTime(replayed.output), WithoutWallTime(recorded.output));
  }
}

// The autopilot taps the shield button as a player would, so the taps are in the recording.
TEST(ReplayTest, AutopilotRunsThatSpendShieldsReplayTheSame) {
  int saves = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // A new folder for each seed, so that every run starts with the 30 stored shields and not with
    // what an earlier seed left.
    platform::ScratchFolder data;
    const std::string dir = data.Path().string();
    ASSERT_EQ(RunProgram({ROLLWAY_BINARY, "console", "--data-dir", dir}, "pref StoreShield 30\n").exitCode,
              0);
    const std::string file = (data.Path() / "run.replay").string();
    auto recorded = RunProgram({ROLLWAY_BINARY, "--headless", "--autopilot", "--seconds", "120", "--seed",
                                std::to_string(seed), "--data-dir", dir, "--record", file});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.error;
    auto replayed = RunProgram({ROLLWAY_BINARY, "--headless", "--replay", file});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;
    EXPECT_EQ(WithoutWallTime(replayed.output), WithoutWallTime(recorded.output));
    const std::size_t at = recorded.output.find("shield-saves: ");
    // Checked before the offset is used: npos + 14 would wrap around to 13 and parse unrelated
    // text.
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "shield-saves: ". The substring runs to the end of the output, but stoi
    // stops at the first character after the digits.
    saves += std::stoi(recorded.output.substr(at + 14));
  }
  // The sum over all twelve seeds, not a demand on each one: it keeps the test from passing on
  // runs in which shields hardly mattered.
  EXPECT_GT(saves, 5) << "shields were spent and saved runs";
}

/// A replay as this program wrote it before replays had a form and a checksum.
constexpr const char* kOlderProgramsReplay =
    "input-recording 1\nproperty opens playing\nproperty program rollway\nproperty seed 3\nproperty version "
    "0.1\n"
    "frames 2\n0.016666668 0 0 -1 0 0 0 1 0\n0.016666668 0 0 -1 0 0 0 0 0\nend\n";

TEST(ReplayTest, AReplayFromAnotherVersionOrDamagedIsRefusedWithAMessage) {
  platform::ScratchFolder data;
  const std::filesystem::path good = data.Path() / "good.replay";
  ASSERT_EQ(RunProgram({ROLLWAY_BINARY, "--headless", "--seconds", "2", "--seed", "3", "--data-dir",
                        data.Path().string(), "--record", good.string()})
                .exitCode,
            0);
  const std::string text = ReadText(good);
  // Changed as the file's own values, and written again with a checksum that matches them.
  std::string error;
  const std::optional<platform::InputRecording> recorded = platform::InputRecording::Load(good, error);
  ASSERT_TRUE(recorded) << error;
  // Each call changes a fresh copy of the good recording, so a case carries just its own change.
  // The text is returned rather than the path, because the next call overwrites changed.replay.
  const auto changed = [&](const std::function<void(platform::InputRecording&)>& change) {
    platform::InputRecording recording = *recorded;
    change(recording);
    const std::filesystem::path file = data.Path() / "changed.replay";
    EXPECT_TRUE(recording.Save(file, error)) << error;
    return ReadText(file);
  };
  // One bit of a frame's length, which still reads as a length (0.0166... to 0.0176...).
  std::string flipped = text;
  // The search starts halfway through the text to land among the frames, well past the properties
  // at the top.
  const std::size_t length = text.find("\n0.016", text.size() / 2);
  ASSERT_NE(length, std::string::npos);
  // Index 0 of the match is the line break, so index 5 is the 6 of "0.016"; 0x36 ^ 0x01 is 0x37,
  // the digit 7. The checksum in the text stays as it was and no longer fits.
  flipped[length + 5] ^= 0x01;
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // The expected messages are fragments, matched anywhere in the error output. Frames are counted
  // from one there, so the change to frames[5] is reported as frame 6, and its 10.5 s lies just
  // over the 10 s limit.
  const Case cases[] = {
      {"another version", changed([](auto& r) { r.properties["version"] = "0.0.1"; }),
       "was recorded by rollway 0.0.1; this is rollway "},
      {"another form", changed([](auto& r) { r.properties.erase("form"); }),
       "is a replay of an older form than this rollway plays"},
      // Written by this version before runs began at the menu's Play and recordings had a checksum.
      {"the older program's", kOlderProgramsReplay,
       "is an input recording of an older form (input-recording 1)"},
      {"a frame longer than a step may be", changed([](auto& r) { r.frames[5].seconds = 10.5f; }),
       "is damaged: frame 6 lasts 10.5 s, longer than any frame plays (10 s)"},
      {"a bit flipped", flipped, "is damaged"},
      {"cut short", text.substr(0, text.size() / 2), "is cut short"},
      {"not a replay", "hello\n", "is not an input recording"},
      {"another program's recording", changed([](auto& r) { r.properties.clear(); }),
       "is not a replay of this game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = data.Path() / "bad.replay";
    // The temporary stream is closed at the end of this statement, so the text is fully written
    // before the child process opens the file.
    std::ofstream(file) << c.text;
    auto run = RunProgram({ROLLWAY_BINARY, "--headless", "--replay", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.error, HasSubstr(c.says));
    EXPECT_EQ(run.output, "") << "nothing is played";
  }
  // The recording itself is good here; it is the combination of arguments that is refused, with
  // exit code 2 instead of the 1 of a bad file.
  EXPECT_EQ(RunProgram({ROLLWAY_BINARY, "--headless", "--replay", good.string(), "--seed", "2"}).exitCode, 2);
  EXPECT_EQ(RunProgram({ROLLWAY_BINARY, "console", "--record", good.string()}).exitCode, 2);
}

}  // namespace
}  // namespace rollway
