// Two programs on one data folder: neither may lose what the other saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::ChildProcess;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunProgram;

// The diamonds a headless run's summary says it added to the store.
int SummaryDiamonds(const std::string& summary) {
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("diamonds: ")) return std::stoi(line.substr(10));
  }
  ADD_FAILURE() << "no diamonds in the summary:\n" << summary;
  return 0;
}

std::string StoredDiamonds(const platform::ScratchFolder& data) {
  const auto read =
      RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()}, "pref Diamond\n");
  return read.output;
}

// How many pairs are started: a few in every run of the suite; ROLLWAY_PAIRS asks for more
// (`ROLLWAY_PAIRS=50 build/release/tests/test_e2e --gtest_filter='*RunsStartedTogether*'`).
int Pairs() {
  const char* asked = std::getenv("ROLLWAY_PAIRS");
  const int pairs = asked != nullptr ? std::atoi(asked) : 0;
  return pairs > 0 ? pairs : 4;
}

// Two headless runs started at the same moment on one fresh folder: every diamond either run says
// it saved is in the store afterwards.
TEST(TwoProgramsOneStoreTest, RunsStartedTogetherLoseNoDiamond) {
  const int pairs = Pairs();
  int collected = 0;
  int lost = 0;
  int shared = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    SCOPED_TRACE(::testing::Message() << "pair " << pair);
    platform::ScratchFolder data;
    const auto run = [&](int seed) {
      return std::make_unique<ChildProcess>(
          std::vector<std::string>{ROLLWAY_BINARY, "--headless", "--autopilot", "--seconds", "120", "--seed",
                                   std::to_string(seed), "--data-dir", data.Path().string()});
    };
    auto first = run(2 * pair + 1);
    auto second = run(2 * pair + 2);
    int saved = 0;
    for (ChildProcess* program : {first.get(), second.get()}) {
      std::string summary;
      while (std::optional<std::string> line = program->ReadLine()) summary += *line + "\n";
      const std::string error = program->ErrorOutput();
      ASSERT_EQ(program->Wait(), 0) << error;
      if (error.find("in use by another program") != std::string::npos) ++shared;
      saved += SummaryDiamonds(summary);
    }
    const int stored = std::stoi(StoredDiamonds(data));
    collected += saved;
    lost += 100 + saved - stored;
  }
  std::printf("%d pairs: %d diamonds saved, %d lost; %d runs found the folder in use\n", pairs, collected,
              lost, shared);
  EXPECT_EQ(lost, 0) << "of " << collected;
}

// A program that holds the folder keeps it: a second console, a headless run and a window started
// meanwhile cannot take back what it saved.
TEST(TwoProgramsOneStoreTest, ASecondProgramReadsTheFolderButCannotChangeIt) {
  platform::ScratchFolder data;
  const std::string folder = data.Path().string();
  ChildProcess owner({ROLLWAY_BINARY, "console", "--data-dir", folder});
  ASSERT_EQ(Ask(owner, "pref Diamond 1000"), "ok");
  ASSERT_EQ(Ask(owner, "prefs-sync"), "ok");
  EXPECT_EQ(Ask(owner, "prefs-status"), "saving");

  const auto second = RunProgram({ROLLWAY_BINARY, "console", "--data-dir", folder},
                                 "prefs-status\npref Diamond\npref Diamond 5\npref Diamond\n");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output,
            "in-use\n"
            "1000\n"
            "error: \"Diamond\" could not be saved\n"
            "1000\n");
  EXPECT_THAT(second.error, HasSubstr("is in use by another program"));

  // A run picks diamonds up, none of them saved: it says so at start, and its summary adds none.
  const auto run = RunProgram(
      {ROLLWAY_BINARY, "--headless", "--autopilot", "--seconds", "30", "--seed", "3", "--data-dir", folder});
  EXPECT_EQ(run.exitCode, 0) << run.error;
  EXPECT_THAT(run.output, HasSubstr("\ndiamonds: 0\n"));
  EXPECT_THAT(run.error, HasSubstr("is in use by another program"));

  // A window would let a player play a run that is thrown away: it does not open at all.
  const auto window = RunProgram({ROLLWAY_BINARY, "--data-dir", folder});
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_EQ(window.output, "");
  EXPECT_THAT(window.error, HasSubstr("rollway: the game is already running with the data folder " + folder));

  EXPECT_EQ(Ask(owner, "pref Diamond"), "1000");
  EXPECT_EQ(owner.Wait(), 0);
  EXPECT_EQ(StoredDiamonds(data), "1000\n");
  // Once the owner has gone, the next program owns the folder.
  const auto next = RunProgram({ROLLWAY_BINARY, "console", "--data-dir", folder}, "pref Diamond 1001\n");
  EXPECT_EQ(next.output, "ok\n");
  EXPECT_THAT(next.error, Not(HasSubstr("in use")));
}

}  // namespace
}  // namespace rollway
