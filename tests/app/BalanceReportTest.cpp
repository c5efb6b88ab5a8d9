#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BalanceReport.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// A run's summary as the headless run prints it, with only what the report reads.
BalanceReport::Run Summary(std::uint64_t seed, const std::string& cause, int distance, int level,
                           const std::string& endedBy, const std::string& waveStarts = "",
                           const std::string& encounters = "", int shieldSaves = 0) {
  return BalanceReport::Run::Parse(
      seed, "end: " + std::string(cause == "time" ? "time" : "gameover") + "\nend-cause: " + cause +
                "\ndistance: " + std::to_string(distance) + "\nlevel: " + std::to_string(level) +
                "\ndiamonds: 30\nshield-saves: " + std::to_string(shieldSaves) + "\nended-by: " + endedBy +
                "\nwave-starts: " + waveStarts + "\nencounters: " + encounters + "\ngame-seconds: 60.00\n");
}

BalanceReport::Settings Settings(int runs) {
  BalanceReport::Settings settings;
  settings.requested = runs;
  settings.seconds = 120;
  settings.waveChanges = {"easy", "harder"};
  settings.continuePrice = 500;
  return settings;
}

/// The table row of `first` cell `first`: the text from it to the end of its line.
std::string Row(const std::string& markdown, const std::string& first) {
  const std::size_t at = markdown.find("\n| " + first + " |");
  if (at == std::string::npos) return "";
  return markdown.substr(at + 1, markdown.find('\n', at + 1) - at - 1);
}

TEST(BalanceReportTest, EachWaveSaysWhoReachesItWhoEndsInItItsDeathRateAndWhenItStarts) {
  const std::vector<BalanceReport::Run> runs = {
      Summary(1, "obstacle", 150, 1, "Bars", "40@7", "PathStart=1 Bars=2"),
      Summary(2, "fall", 400, 2, "LongGap", "38@7 200@20 ", "PathStart=1 Bars=3 LongGap=1"),
      Summary(3, "time", 900, 3, "time", "42@8 220@22 600@61", "PathStart=1 Bars=6 LongGap=2", 2),
      Summary(4, "obstacle", 700, 3, "Bars", "40@7 180@18 640@63", "PathStart=1 Bars=5 LongGap=2", 1),
  };
  const BalanceReport report(runs, Settings(4));
  const std::string& md = report.Markdown();

  // Wave 1: all four reach it, one ends in it; wave 2: three reach it, one (a fall) ends in it; wave
  // 3: two reach it, one ends there by an obstacle, one is still rolling at the time limit. Each
  // starts where the median run passed its gate.
  EXPECT_EQ(Row(md, "1"), "| 1 | easy | 40 M, 7.0 s | 4 | 1 | 25 % |");
  EXPECT_EQ(Row(md, "2"), "| 2 | harder | 200 M, 20.0 s | 3 | 1 | 33 % |");
  EXPECT_EQ(Row(md, "3"), "| 3 | as wave 2 | 620 M, 62.0 s | 2 | 1 | 50 % |");
  EXPECT_EQ(Row(md, "4"), "") << "no empty wave after the last one reached";

  EXPECT_THAT(md, HasSubstr("| obstacle (an obstacle met without a shield) | 2 | 50 % |"));
  EXPECT_THAT(md, HasSubstr("| fall (off the path, or into a falling zone) | 1 | 25 % |"));
  EXPECT_THAT(md, HasSubstr("| time (the time limit, still rolling) | 1 | 25 % |"));
  EXPECT_THAT(md, HasSubstr("saved at least once: 2 of 4 (50 %); hits it took in all: 3."));
  EXPECT_THAT(md, HasSubstr("Diamonds per minute over all runs: 30.0. A continue costs 500 diamonds: 16.7 "
                            "minutes of play at this rate."));
  EXPECT_THAT(md, HasSubstr("the built-in autopilot's skill, not a player's"));

  // Per template: ends against encounters, so a common piece is not blamed for being common.
  EXPECT_EQ(Row(md, "Bars"), "| Bars | 16 | 2 | 12.5 |");
  EXPECT_EQ(Row(md, "LongGap"), "| LongGap | 5 | 1 | 20.0 |");
  EXPECT_EQ(Row(md, "PathStart"), "| PathStart | 4 | 0 | 0.0 |");
  EXPECT_EQ(Row(md, "time"), "") << "a run stopped by the clock ends on no template";
}

TEST(BalanceReportTest, AShortRunReachesTheFirstWaveEverywhereTheReportSaysSo) {
  const BalanceReport report({Summary(1, "time", 60, 0, "time")}, Settings(1));
  const std::string& md = report.Markdown();
  EXPECT_THAT(md, HasSubstr("| wave reached | 1.0 | 1.0 | 1.0 |"));
  EXPECT_EQ(Row(md, "1"), "| 1 | easy | — | 1 | 0 | 0 % |") << "ended before the first gate";
  EXPECT_EQ(Row(md, "2"), "");
  EXPECT_THAT(md, Not(HasSubstr("wave 0")));
  EXPECT_THAT(report.ChartData().at("survival.dat"), HasSubstr("60 100.00")) << "alive at its end";
}

TEST(BalanceReportTest, SurvivalFallsAtEachDeathAndCountsARunStoppedByTheClockAsAlive) {
  const BalanceReport report({Summary(1, "fall", 100, 1, "LongGap"), Summary(2, "time", 300, 2, "time"),
                              Summary(3, "obstacle", 500, 2, "Bars")},
                             Settings(3));
  // 100 M: one of three dies (67 % left); the clock stops one at 300 M; 500 M: the last one at risk dies.
  EXPECT_EQ(report.ChartData().at("survival.dat"),
            "0 100\n100 100.00\n100 66.67\n500 66.67\n500 0.00\n500 0.00\n");
  EXPECT_EQ(report.ChartData().at("deaths.dat"), "1 33.33\n2 50.00\n");
}

TEST(BalanceReportTest, ASummaryWithoutItsFiguresIsNotCounted) {
  EXPECT_TRUE(Summary(1, "fall", 100, 0, "LongGap").Complete());
  EXPECT_FALSE(BalanceReport::Run::Parse(1, "").Complete());
  EXPECT_FALSE(BalanceReport::Run::Parse(1, "distance: 5\nlevel: 0\n").Complete());
  const auto odd =
      BalanceReport::Run::Parse(1, "wave-starts: 12@3 x@4 5@ @6 7\nencounters: A=2 B=x =3 C=-1 D=1\n");
  EXPECT_EQ(odd.WaveStarts(), (std::vector<std::pair<double, double>>{{12, 3}}));
  EXPECT_EQ(odd.Encounters(), (std::map<std::string, int>{{"A", 2}, {"D", 1}}));
}

}  // namespace
}  // namespace rollway
