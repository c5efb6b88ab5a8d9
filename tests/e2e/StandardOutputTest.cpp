#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/GlRequired.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;

/// Runs rollway with `arguments` and its standard output on a full disk: it must fail and say so.
void ExpectLost(const std::string& arguments, const std::string& input) {
  const auto run = RunProgram(
      {"/bin/sh", "-c", std::string("exec ") + ROLLWAY_BINARY + " " + arguments + " >/dev/full"}, input);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.error, HasSubstr("rollway: standard output could not be written: No space left on device"));
}

/// Every mode that prints says so when what it printed is lost (a full disk behind standard
/// output), and fails, instead of ending as if it had been read.
TEST(StandardOutputTest, AModeWhoseOutputIsLostFailsAndSaysSo) {
  platform::ScratchFolder data;
  const std::string dir = data.Path().string();
  struct Case {
    const char* what;
    std::string arguments;
    std::string input;
  };
  const Case cases[] = {
      {"the headless summary", "--headless --seconds 1 --seed 2 --data-dir " + dir, ""},
      {"the console's answers", "console --data-dir " + dir, "state\n"},
      {"the version", "--version", ""},
      {"the help", "--help", ""},
      {"the balance report's path", "balance --runs 1 --seconds 1 --jobs 1 --out " + dir + "/balance", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectLost(c.arguments, c.input);
  }
}

/// The screenshot's line too, where a picture can be drawn here.
TEST(StandardOutputTest, AScreenshotWhoseLineIsLostFails) {
  platform::ScratchFolder data;
  const std::string shot =
      "--screenshot " + (data.Path() / "shot.png").string() + " --at 0 --data-dir " + data.Path().string();
  const auto drawn = RunProgram({"/bin/sh", "-c", std::string("exec ") + ROLLWAY_BINARY + " " + shot});
  if (drawn.exitCode != 0) {
    ROLLWAY_WITHOUT_GL() << drawn.error;
  }
  ExpectLost(shot, "");
}

}  // namespace
}  // namespace rollway
