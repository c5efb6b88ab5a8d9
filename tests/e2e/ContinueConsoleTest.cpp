#include <gtest/gtest.h>

#include <cstdio>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::ChildProcess;

class ContinueConsoleTest : public ::testing::Test {
 protected:
  glm::vec3 Ball(ChildProcess& console) {
    const std::string answer = Ask(console, "pos Ball");
    glm::vec3 at{0};
    EXPECT_EQ(std::sscanf(answer.c_str(), "(%f, %f, %f)", &at.x, &at.y, &at.z), 3) << answer;
    return at;
  }
};

// The ball is steered off the path after some time of play and falls; the camera (and what rides on
// it) follows it down for four seconds. A continue must still put it on a floor that exists, from
// which it rolls on.
TEST_F(ContinueConsoleTest, AfterAFallAtAnyTimeAContinueRollsOnFromAFloor) {
  for (const int playSeconds : {10, 30, 60}) {
    SCOPED_TRACE(playSeconds);
    platform::ScratchFolder data;
    // A seed on which the autopilot's run lasts past a minute.
    ChildProcess console({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "10"});
    for (const std::string command :
         {"autopilot on", "load Playing", "step 1", "send GameManager.StartGame"}) {
      ASSERT_EQ(Ask(console, command), "ok") << command;
    }
    ASSERT_EQ(Ask(console, "seconds " + std::to_string(playSeconds)), "ok");
    ASSERT_EQ(Ask(console, "state"), "Playing");
    // Off the right edge at full tilt, until the run is over (four seconds without ground, then one).
    ASSERT_EQ(Ask(console, "autopilot off"), "ok");
    ASSERT_EQ(Ask(console, "tilt 1"), "ok");
    std::string state;
    for (int i = 0; i < 12 && state != "GameOver"; ++i) {
      ASSERT_EQ(Ask(console, "seconds 1"), "ok");
      state = Ask(console, "state");
    }
    ASSERT_EQ(state, "GameOver");
    EXPECT_EQ(Ask(console, "tilt 0"), "ok");
    EXPECT_EQ(Ask(console, "send GameManager.Continue"), "ok");
    EXPECT_EQ(Ask(console, "active Ball"), "true");
    // The menu's 3-2-1 countdown, at whose end the ball goes free.
    EXPECT_EQ(Ask(console, "seconds 3.1"), "ok");
    EXPECT_EQ(Ask(console, "autopilot on"), "ok");
    EXPECT_EQ(Ask(console, "tilt clear"), "ok");
    const glm::vec3 start = Ball(console);
    for (int second = 1; second <= 5; ++second) {
      SCOPED_TRACE(second);
      EXPECT_EQ(Ask(console, "seconds 1"), "ok");
      EXPECT_EQ(Ask(console, "state"), "Playing");
    }
    const glm::vec3 end = Ball(console);
    // From a standstill down a plain floor it comes some 20 units in five seconds.
    EXPECT_GT(end.z - start.z, 15) << "the ball rolls on down the path";
    EXPECT_GT(end.y, start.y - 30) << "and not down into the sky";
  }
}

// A continue puts the ball back on its last floor, at a standstill, before what ended the run. The
// autopilot must get on from there: on seed 1 it once died at the same spot after every continue.
TEST_F(ContinueConsoleTest, TheAutopilotGetsPastWhatEndedItsRunAfterEachContinue) {
  platform::ScratchFolder data;
  ChildProcess console(
      {ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "1", "--ads", "fill=0"});
  for (const std::string command :
       {"pref StoreShield 0", "autopilot on", "load Playing", "step 1", "send GameManager.StartGame"}) {
    ASSERT_EQ(Ask(console, command), "ok") << command;
  }
  int endedAt = -1;
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    std::string distance;
    for (int quarter = 0; Ask(console, "state") != "GameOver"; ++quarter) {
      ASSERT_LT(quarter, 4 * 240) << "a run of four minutes: the test wants its game overs";
      distance = Ask(console, "get GameManager.ballDistance");
      ASSERT_EQ(Ask(console, "seconds 0.25"), "ok");
    }
    const int end = std::stoi(distance);
    // Past the spot, and by more than the floor it was put back on.
    EXPECT_GT(end, endedAt + 30) << "it ended at " << end << ", the run before at " << endedAt;
    endedAt = end;
    ASSERT_EQ(Ask(console, "send GameManager.Continue"), "ok");
  }
}

}  // namespace
}  // namespace rollway
