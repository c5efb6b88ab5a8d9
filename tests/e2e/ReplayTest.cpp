#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ScratchFolder.h"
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
  const Case cases[] = {
      {"steered by the autopilot, ended on time", {"--autopilot", "--seconds", "40", "--seed", "9"}},
      {"unsteered, ended by a game over", {"--seconds", "120", "--seed", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (data.Path() / "run.replay").string();
    std::vector<std::string> record = {ROLLWAY_BINARY, "--headless", "--data-dir", dir, "--record", file};
    record.insert(record.end(), c.flags.begin(), c.flags.end());
    auto recorded = RunProgram(record);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.error;
    EXPECT_THAT(ReadText(file), HasSubstr("property store.BestDistance ")) << "the progress it started from";

    auto replayed = RunProgram({ROLLWAY_BINARY, "--headless", "--replay", file});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;
    EXPECT_THAT(replayed.output, HasSubstr("distance: "));
    EXPECT_EQ(WithoutWallTime(replayed.output), WithoutWallTime(recorded.output));
  }
}

TEST(ReplayTest, AReplayFromAnotherVersionOrDamagedIsRefusedWithAMessage) {
  platform::ScratchFolder data;
  const std::filesystem::path good = data.Path() / "good.replay";
  ASSERT_EQ(RunProgram({ROLLWAY_BINARY, "--headless", "--seconds", "2", "--seed", "3", "--data-dir",
                        data.Path().string(), "--record", good.string()})
                .exitCode,
            0);
  const std::string text = ReadText(good);
  const std::size_t version = text.find("property version ");
  ASSERT_NE(version, std::string::npos);
  const std::string older =
      text.substr(0, version) + "property version 0.0.1" + text.substr(text.find('\n', version));
  // A recording of the same version from before its runs began at the menu's Play has no form.
  const std::size_t form = text.find("property form ");
  ASSERT_NE(form, std::string::npos);
  const std::string formless = text.substr(0, form) + text.substr(text.find('\n', form) + 1);
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"another version", older, "was recorded by rollway 0.0.1; this is rollway "},
      {"an older form", formless, "is a replay of an older form than this rollway plays"},
      {"cut short", text.substr(0, text.size() / 2), "is cut short"},
      {"not a replay", "hello\n", "is not an input recording"},
      {"another program's recording", "input-recording 1\nframes 0\nend\n", "is not a replay of this game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = data.Path() / "bad.replay";
    std::ofstream(file) << c.text;
    auto run = RunProgram({ROLLWAY_BINARY, "--headless", "--replay", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.error, HasSubstr(c.says));
    EXPECT_EQ(run.output, "") << "nothing is played";
  }
  EXPECT_EQ(RunProgram({ROLLWAY_BINARY, "--headless", "--replay", good.string(), "--seed", "2"}).exitCode, 2);
  EXPECT_EQ(RunProgram({ROLLWAY_BINARY, "console", "--record", good.string()}).exitCode, 2);
}

}  // namespace
}  // namespace rollway
