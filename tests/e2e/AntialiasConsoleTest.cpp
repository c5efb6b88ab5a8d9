#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace rollway {
namespace {

using testing::RunProgram;

TEST(AntialiasConsoleTest, TheSettingIsReadAndChangedAndABadValueChangesNothing) {
  testing::TempDirectory data;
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
  testing::TempDirectory data;
  const auto console = RunProgram(
      {ROLLWAY_BINARY, "console", "--antialias", "2", "--data-dir", data.Path().string()}, "antialias\n");
  EXPECT_EQ(console.output, "2\n") << console.error;
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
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

}  // namespace
}  // namespace rollway
