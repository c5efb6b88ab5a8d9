#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;

std::map<std::string, std::string> ParseSummary(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(": ");
    if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return values;
}

TEST(HeadlessRunTest, TheAutopilotPlaysPastTheThirdGateOnMostSeeds) {
  int pastThird = 0;
  const int seeds = 5;
  for (int seed = 1; seed <= seeds; ++seed) {
    platform::ScratchFolder data;
    auto run = RunProgram({ROLLWAY_BINARY, "--headless", "--autopilot", "--seconds", "60", "--seed",
                           std::to_string(seed), "--data-dir", data.Path().string()});
    SCOPED_TRACE(run.output + run.error);
    ASSERT_EQ(run.exitCode, 0);
    auto summary = ParseSummary(run.output);
    for (const char* key :
         {"end", "distance", "gates", "pieces-created", "pieces-alive-max", "diamonds", "level",
          "obstacle-hits", "shield-saves", "falls", "ended-by", "end-cause", "wave-starts", "encounters",
          "frames", "game-seconds", "ad-seconds", "wall-seconds"}) {
      EXPECT_EQ(summary.count(key), 1u) << key;
    }
    // The gates the ball's triggers counted are the gates it got past; diamonds lie all along the way.
    EXPECT_NEAR(std::stoi(summary["level"]), std::stoi(summary["gates"]), 1);
    EXPECT_GT(std::stoi(summary["diamonds"]), 0);
    EXPECT_LE(std::stoi(summary["shield-saves"]), std::stoi(summary["obstacle-hits"]));
    // A run that ends by time says so; one that ends early names the piece it ended on.
    EXPECT_EQ(summary["ended-by"] == "time", summary["end"] == "time");
    // How it ended: a fall only where the run fell, an obstacle only where one was met unshielded.
    if (summary["end"] == "time") {
      EXPECT_EQ(summary["end-cause"], "time");
    } else if (summary["end-cause"] == "fall") {
      EXPECT_GT(std::stoi(summary["falls"]), 0);
    } else {
      EXPECT_EQ(summary["end-cause"], "obstacle");
      EXPECT_GT(std::stoi(summary["obstacle-hits"]), std::stoi(summary["shield-saves"]));
    }
    // A wave's start for every gate passed, and the ended-by piece among the pieces reached.
    EXPECT_EQ(std::count(summary["wave-starts"].begin(), summary["wave-starts"].end(), '@'),
              std::stoi(summary["gates"]));
    if (summary["end"] != "time") {
      EXPECT_THAT(summary["encounters"], ::testing::HasSubstr(summary["ended-by"] + "="));
    }
    EXPECT_FALSE(summary["ended-by"].empty());
    EXPECT_THAT(summary["end"], ::testing::AnyOf("gameover", "time"));
    EXPECT_LE(std::stoi(summary["pieces-alive-max"]), 12);
    EXPECT_GT(std::stoi(summary["pieces-created"]), 12);  // passed pieces were recycled to make room
    EXPECT_GT(std::stoi(summary["distance"]), 100);
    if (std::stoi(summary["gates"]) >= 3) ++pastThird;
  }
  EXPECT_GT(pastThird, seeds / 2);
}

TEST(HeadlessRunTest, WithoutSteeringTheRunStillEndsCleanlyAndKeepsTheBest) {
  platform::ScratchFolder data;
  const auto headless = [&](const char* seed, const char* seconds) {
    auto run = RunProgram({ROLLWAY_BINARY, "--headless", "--seconds", seconds, "--seed", seed, "--data-dir",
                           data.Path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.error;
    return ParseSummary(run.output);
  };
  const auto storedBest = [&] {
    return RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()}, "pref BestDistance\n")
        .output;
  };

  // Unsteered, the ball rolls off a bend sooner or later: a game over, which stores the distance.
  auto first = headless("1", "120");
  ASSERT_EQ(first["end"], "gameover");
  EXPECT_EQ(storedBest(), first["distance"] + "\n");

  // A shorter game over keeps the better best, and so does a short run that ends on time.
  auto shorter = headless("4", "120");
  ASSERT_EQ(shorter["end"], "gameover");
  ASSERT_LT(std::stoi(shorter["distance"]), std::stoi(first["distance"]));
  auto timed = headless("3", "5");
  EXPECT_EQ(timed["end"], "time");
  EXPECT_EQ(timed["game-seconds"], "5.00");
  EXPECT_EQ(storedBest(), first["distance"] + "\n");

  EXPECT_EQ(RunProgram({ROLLWAY_BINARY, "--headless", "--seconds", "zero"}).exitCode, 2);
}

}  // namespace
}  // namespace rollway
