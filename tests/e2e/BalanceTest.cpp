/*
 * Runs the program's balance mode to its end and checks what it leaves behind: a table of runs, a
 * report and three charts, all in the folder given with --out. A second test gives it flags that
 * are wrong in value or in mode and expects exit code 2 with a message. Both go through the real
 * command line, so flag parsing is covered too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;

// Binary mode keeps the bytes of a PNG as they are. A file that cannot be opened gives an empty
// string, so a missing output shows up as a failed check on its content.
std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(BalanceTest, ARoundOfRunsGivesTheTableTheReportAndItsCharts) {
  platform::ScratchFolder data;
  // A quote in the folder's name reaches gnuplot as a name, not as a command.
  const std::filesystem::path out = data.Path() / "it's here";
  const auto run = RunProgram({ROLLWAY_BINARY, "balance", "--runs", "3", "--seconds", "15", "--seed-from",
                               "7", "--jobs", "3", "--out", out.string()},
                              "");
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_EQ(run.output, (out / "report.md").string() + "\n");

  const std::string csv = Read(out / "runs.csv");
  // One header and three runs make four lines, each ended by a newline.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv;
  EXPECT_THAT(
      csv, HasSubstr(
               "seed,end,end-cause,distance,level,gates,diamonds,obstacle-hits,shield-saves,falls,ended-by"));
  // The newline before and the comma after pin the number to the first column. Seeds count up from
  // 7; the order of rows is not checked.
  for (const char* seed : {"\n7,", "\n8,", "\n9,"}) EXPECT_THAT(csv, HasSubstr(seed));

  const std::string report = Read(out / "report.md");
  for (const char* part :
       {"# Balance: 3 autopilot runs", "not a player's", "| distance (M) |", "| wave reached |",
        "| diamonds per minute |", "## How runs end", "## What the shield saved", "## Economy",
        "A continue costs 500 diamonds", "## Waves", "| 1 | 6 pieces;", "## Where runs end, by template",
        "| NextLevelPath |"}) {
    EXPECT_THAT(report, HasSubstr(part));
  }
  for (const char* chart : {"survival.png", "deaths.png", "distance.png"}) {
    SCOPED_TRACE(chart);
    const std::string png = Read(out / chart);
    // Stops before substr, which throws when the text is empty. A PNG begins with a byte that is
    // not a letter, so its name is read from index 1.
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  EXPECT_FALSE(std::filesystem::exists(out / "data"));  // the runs' stores are gone
}

TEST(BalanceTest, ItsFlagsAreCheckedBeforeAnythingIsPlayed) {
  // Each list needs at least two entries, as the second one labels the trace.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"balance", "--runs", "0"}, "--runs needs a whole number from 1"},
      {{"balance", "--runs", "many"}, "--runs"},
      {{"--headless", "--runs", "5"}, "--runs works only with balance"},
      {{"console", "--out", "x"}, "--out works only with balance"},
      {{"balance", "--autopilot"}, "balance always plays with the autopilot"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments[1]);
    std::vector<std::string> command{ROLLWAY_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto run = RunProgram(command, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.error, HasSubstr(message));
  }
}

}  // namespace
}  // namespace rollway
