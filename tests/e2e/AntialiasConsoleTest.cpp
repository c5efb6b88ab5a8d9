/*
 * Launches the program with a whole script of console commands as its standard input and compares
 * what it prints, for the antialias setting and for the pose a rolling ball is drawn at. The
 * program answers the commands in order, so an answer is found by its command's place in the
 * script. Launches with bad flags are checked by exit code and error text instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

using testing::RunProgram;

TEST(AntialiasConsoleTest, TheSettingIsReadAndChangedAndABadValueChangesNothing) {
  platform::ScratchFolder data;
  // Eight commands give eight lines. A query follows the refused value 3 and still reads 4, and
  // "default" then leads back to "off". Refused commands do not end the program, so its exit code
  // stays 0.
  const auto result = RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()},
                                 "antialias\nantialias 4\nantialias\nantialias 3\nantialias\nantialias 2 4\n"
                                 "antialias default\nantialias\n");
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(result.output,
            "off\n"  // the default on Mesa's software rasteriser
            "ok\n4\n"
            "error: antialias takes off, 2, 4 or default, got \"3\"\n4\n"
            "error: usage: antialias [off|2|4|default]\n"
            "ok\noff\n");
}

TEST(AntialiasConsoleTest, TheCommandLineSetsItWhereSomethingIsDrawn) {
  platform::ScratchFolder data;
  const auto console = RunProgram(
      {ROLLWAY_BINARY, "console", "--antialias", "2", "--data-dir", data.Path().string()}, "antialias\n");
  EXPECT_EQ(console.output, "2\n") << console.error;
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  // Three ways to be refused: a value outside the accepted set, a missing value, and a valid value
  // in a mode that draws nothing.
  for (const Case& c :
       {Case{{"--antialias", "8"}, "--antialias needs off, 2 or 4, got \"8\""},
        Case{{"--antialias"}, "--antialias"},
        Case{{"--headless", "--antialias", "4"}, "--antialias works only where something is drawn"}}) {
    std::vector<std::string> arguments{ROLLWAY_BINARY};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto refused = RunProgram(arguments);
    EXPECT_EQ(refused.exitCode, 2) << c.said;
    EXPECT_THAT(refused.error, ::testing::HasSubstr(c.said));
  }
}

TEST(DrawnConsoleTest, TheBallIsDrawnJustBehindItsPhysicsPoseWhileItRolls) {
  platform::ScratchFolder data;
  // The answers to "pos", "drawn" and the failing "drawn" are the sixth to eighth lines, hence
  // indices 5 to 7 below.
  const auto result = RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()},
                                 "load Playing\nstep 1\nsend GameManager.StartGame\nseconds 2\nstep 1\n"
                                 "pos Ball\ndrawn Ball\ndrawn Nowhere\n");
  ASSERT_EQ(result.exitCode, 0) << result.error;
  std::vector<std::string> lines;
  // Cuts the output at newlines; text after the last newline would be dropped.
  for (std::size_t at = 0, end; (end = result.output.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(result.output.substr(at, end - at));
  }
  // Has to stop the test here, as the fixed indices below would otherwise read past the end.
  ASSERT_EQ(lines.size(), 8u) << result.output;
  // Takes the number after the last comma, so "1,2,3.5" gives 3.5.
  const auto z = [](const std::string& vector) { return std::stod(vector.substr(vector.rfind(',') + 1)); };
  const double physics = z(lines[5]), drawn = z(lines[6]);
  EXPECT_GT(physics, 1) << "rolling forward";
  EXPECT_LT(drawn, physics) << "the blend lags the newest step";
  EXPECT_GT(drawn, physics - 0.5) << "by less than a step's way";
  EXPECT_EQ(lines[7], "error: no object at \"Nowhere\"");
}

}  // namespace
}  // namespace rollway
