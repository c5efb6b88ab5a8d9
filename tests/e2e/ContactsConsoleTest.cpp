/*
 * Tests what happens when the ball touches things, using console commands alone. The fixture
 * starts a run, and PlaceAtBall reads the ball's position and puts a copy there or at an offset. A
 * contact is not felt until time moves on, so each placing is followed by a step or some seconds
 * before the outcome is read from states, preferences and active flags. The console keeps running
 * through a test, so counts and switched-on items carry over from one stage to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <glm/vec3.hpp>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::ChildProcess;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// The ball's contacts seen from outside: a run in the console, objects placed on or near the ball.
class ContactsConsoleTest : public ::testing::Test {
 protected:
  // Brings the run to a rolling ball and sets the diamonds to 0, so that later counts are plain
  // numbers and not "none". EXPECT is used because GoogleTest's ASSERT macros return from the
  // function and cannot stand in a constructor.
  ContactsConsoleTest()
      : console({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "9"}) {
    for (const char* command :
         {"load Playing", "step 1", "send GameManager.StartGame", "seconds 1", "pref Diamond 0"}) {
      EXPECT_EQ(Ask(command), "ok") << command;
    }
  }
  // The member hides the helper of the same name, so the call inside needs its testing:: prefix;
  // without it the name would find this method.
  std::string Ask(const std::string& command) { return testing::Ask(console, command); }
  /// The lines of a many-line answer.
  std::vector<std::string> AskList(const std::string& command) { return testing::AskBlock(console, command); }
  // Fails the test when the answer is not three numbers but still returns, with zeros for what was
  // not read; ASSERT cannot be used in a function that returns a value.
  glm::vec3 Ball() {
    const std::string answer = Ask("pos Ball");
    glm::vec3 at{0};
    EXPECT_EQ(std::sscanf(answer.c_str(), "(%f, %f, %f)", &at.x, &at.y, &at.z), 3) << answer;
    return at;
  }
  /// Places a copy at the ball plus an offset and answers its path.
  std::string PlaceAtBall(const std::string& kind, const glm::vec3& offset = {0, 0, 0}) {
    // No step comes between this read and the place command, so the copy lands where the ball is
    // now. to_string writes plain decimals with six places, never an exponent.
    const glm::vec3 at = Ball() + offset;
    const std::string path = Ask("place " + kind + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                 " " + std::to_string(at.z));
    EXPECT_THAT(path, StartsWith("placed-" + kind));
    return path;
  }

  // Must stay declared before console: members are built in this order, and the console's
  // arguments need the folder's path. Destruction runs the other way, so the console goes before
  // its folder.
  platform::ScratchFolder data;
  ChildProcess console;
};

TEST_F(ContactsConsoleTest, ADiamondOnTheBallAddsOneAndTwoWithDoubleDiamonds) {
  PlaceAtBall("diamond");
  EXPECT_EQ(Ask("step 1"), "ok");
  EXPECT_EQ(Ask("pref Diamond"), "1");
  EXPECT_EQ(Ask("send BallController.ActiveX2"), "ok");
  EXPECT_EQ(Ask("get BallController.isUsingX2Item"), "true");
  const std::string second = PlaceAtBall("diamond");
  EXPECT_EQ(Ask("step 1"), "ok");
  EXPECT_EQ(Ask("pref Diamond"), "3");
  EXPECT_THAT(Ask("active " + second), HasSubstr("error: no object"));  // taken
}

// Two obstacles in one run. The shielded hit switches the obstacle off and leaves the ball; the
// unshielded one switches the ball off and leaves the obstacle. Each hit adds one vibration, so
// the count goes from 1 to 2.
TEST_F(ContactsConsoleTest, AnObstacleOnTheBallEndsTheRunASecondLaterWithoutTheShieldOnly) {
  EXPECT_EQ(Ask("send BallController.ActiveShield"), "ok");
  const std::string shielded = PlaceAtBall("obstacle");
  EXPECT_EQ(Ask("seconds 2"), "ok");
  EXPECT_EQ(Ask("state"), "Playing");
  EXPECT_EQ(Ask("active " + shielded), "false");
  EXPECT_EQ(Ask("active Ball"), "true");
  EXPECT_EQ(Ask("vibrations"), "1");

  EXPECT_EQ(Ask("set BallController.isUsingShield false"), "ok");
  const std::string fatal = PlaceAtBall("obstacle");
  EXPECT_EQ(Ask("step 1"), "ok");
  EXPECT_EQ(Ask("active Ball"), "false");
  EXPECT_EQ(Ask("active " + fatal), "true");
  // One step and 0.9 s stay short of the second, and 0.15 s more passes it, which places the game
  // over close to one second after the hit.
  EXPECT_EQ(Ask("seconds 0.9"), "ok");
  EXPECT_EQ(Ask("state"), "Playing");
  EXPECT_EQ(Ask("seconds 0.15"), "ok");
  EXPECT_EQ(Ask("state"), "GameOver");
  EXPECT_EQ(Ask("vibrations"), "2");
}

TEST_F(ContactsConsoleTest, ADiamondBesideTheRollingBallReachesItOnlyWithTheMagnet) {
  // The pass without the magnet has to come first, since nothing here switches the magnet off
  // again. Its leftover diamond must be out of reach by the second pass, or the count could rise
  // by 2 where 1 is expected.
  for (const bool magnet : {false, true}) {
    SCOPED_TRACE(magnet);
    if (magnet) {
      EXPECT_EQ(Ask("send BallController.ActiveMagnet"), "ok");
    }
    EXPECT_EQ(Ask("step 1"), "ok");
    const std::string before = Ask("pref Diamond");
    const std::string diamond = PlaceAtBall("diamond", {4, 0, 0});
    EXPECT_EQ(Ask("seconds 1"), "ok");
    if (magnet) {
      EXPECT_THAT(Ask("active " + diamond), HasSubstr("error: no object"));
      EXPECT_EQ(std::stoi(Ask("pref Diamond")), std::stoi(before) + 1);
    } else {
      EXPECT_EQ(Ask("active " + diamond), "true");
      EXPECT_EQ(Ask("pref Diamond"), before);
      EXPECT_EQ(Ask("seconds 2"), "ok");  // far behind now, out of the magnet's reach
    }
  }
}

// The checks fall at 5 + 9.9 = 14.9 s and 15.1 s after the first firing. If the second firing
// began the time anew, the shield would last until 20 s and the final check would fail.
TEST_F(ContactsConsoleTest, AShieldFiredTwiceEndsFifteenSecondsAfterTheFirst) {
  EXPECT_EQ(Ask("send BallController.ActiveShield"), "ok");
  EXPECT_EQ(Ask("seconds 5"), "ok");
  EXPECT_EQ(Ask("send BallController.ActiveShield"), "ok");
  EXPECT_EQ(Ask("seconds 9.9"), "ok");
  EXPECT_EQ(Ask("get BallController.isUsingShield"), "true");
  EXPECT_EQ(Ask("active Ball/Shield"), "true");
  EXPECT_EQ(Ask("seconds 0.2"), "ok");
  EXPECT_EQ(Ask("get BallController.isUsingShield"), "false");
}

TEST_F(ContactsConsoleTest, AFallingZoneStartsTheFallAndAsksForOneInterstitial) {
  // The result is dropped on purpose: asking here leaves the later list with just the shows
  // requested after this point, so that its size can be compared with 1.
  AskList("ads shows");
  PlaceAtBall("falling");
  EXPECT_EQ(Ask("step 1"), "ok");
  EXPECT_EQ(Ask("state"), "Falling");
  const std::vector<std::string> shows = AskList("ads shows");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_THAT(shows[0], StartsWith("interstitial "));
}

TEST_F(ContactsConsoleTest, PlaceRefusesWhatItCannotPut) {
  // Each row breaks one rule: the kind, the number of values, a value that is not finite, and a
  // finite value beyond the limit of 1000000.
  const std::pair<const char*, const char*> cases[] = {
      {"place rock 0 0 0", "error: unknown KIND \"rock\""},
      {"place diamond 0 0", "error: usage: place KIND X Y Z"},
      {"place diamond 0 nan 0", "error: Y must be a finite number"},
      {"place box 1e9 0 0", "error: X, Y and Z must be within 1000000"},
  };
  for (const auto& [command, answer] : cases) {
    SCOPED_TRACE(command);
    EXPECT_THAT(Ask(command), HasSubstr(answer));
  }
  // Each copy has a path of its own.
  EXPECT_NE(Ask("place box 0 50 0"), Ask("place box 0 50 0"));
}

}  // namespace
}  // namespace rollway
