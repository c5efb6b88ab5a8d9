#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunProgram;

// Runs whose ball had, in the step before the scene went away, just swept into a new piece: the world
// then still holds a contact for that sweep. Taking the scene down (a reload, or the end of the run)
// used to reach the ball's freed body through it; in a sanitizer build that fails the run.
TEST(TeardownTest, TakingTheSceneDownRightAfterTheBallsSweepMetANewPieceEndsCleanly) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    const char* expected;  // in the output
  };
  const Case cases[] = {
      {"reload in the console",
       {"console", "--autopilot", "--seed", "4"},
       "load Playing\nstep 1\nsend GameManager.StartGame\nstep 1091\nload Playing\n",
       "ok\nok\nok\nok\nok\n"},
      {"end of a headless run",
       {"--headless", "--autopilot", "--seconds", "60", "--seed", "5"},
       "",
       "\nwall-seconds: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScratchFolder data;
    std::vector<std::string> arguments{ROLLWAY_BINARY};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.insert(arguments.end(), {"--data-dir", data.Path().string()});
    const auto run = RunProgram(arguments, c.input);
    EXPECT_EQ(run.exitCode, 0) << run.error;
    EXPECT_THAT(run.error, Not(HasSubstr("Sanitizer")));
    EXPECT_THAT(run.output, HasSubstr(c.expected));
  }
}

}  // namespace
}  // namespace rollway
