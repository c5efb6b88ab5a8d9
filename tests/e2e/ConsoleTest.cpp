/*
 * Tests the program's console end to end, as a child process that reads commands and answers them
 * in order. Most tests load a scene, run frames or seconds and compare answers as exact text, so
 * the wording of errors and the form of numbers are part of what is fixed here. A recurring
 * pattern is to send something that must be refused and then ask for the state, to show that
 * nothing changed and the console still answers. The command line itself and the stored
 * preferences are checked as well, the latter also by opening the store directly.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/Product.h"
#include "platform/core/ScratchFolder.h"
#include "platform/storage/Preferences.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::AskBlock;
using testing::ChildProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RunProgram;

// Gives each test its own data folder and a fixed seed, so stored values do not pass from one test
// to another and the run's random choices start from the same point.
class ConsoleTest : public ::testing::Test {
 protected:
  // Called twice in one test, this gives the same data folder, so a second console finds what the
  // first one stored.
  std::vector<std::string> ConsoleArguments() {
    return {ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "5"};
  }

  platform::ScratchFolder data;
};

TEST_F(ConsoleTest, ARunIsPlayedThroughTheConsole) {
  ChildProcess console(ConsoleArguments());
  // No scene is loaded when the console starts, so questions about the game fail until the first
  // load.
  EXPECT_EQ(Ask(console, "state"), "error: no GameManager in the scene");
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "state"), "Menu");
  EXPECT_EQ(Ask(console, "step 1"), "ok");  // the ball settles on the start piece, frozen
  EXPECT_EQ(Ask(console, "send GameManager.StartGame"), "ok");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  EXPECT_EQ(Ask(console, "seconds 4"), "ok");  // the ball rolls down the start piece
  // The game over is due in 1 s. Thirty steps of 1/60 s make 0.5 s, so the run still goes on; 0.6
  // s more makes 1.1 s, and it has ended. Both sides of the deadline are checked.
  EXPECT_EQ(Ask(console, "send GameManager.GameOverDelay 1"), "ok");
  EXPECT_EQ(Ask(console, "step 30"), "ok");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  EXPECT_EQ(Ask(console, "seconds 0.6"), "ok");
  EXPECT_EQ(Ask(console, "state"), "GameOver");
  const std::string distance = Ask(console, "get GameManager.ballDistance");
  EXPECT_GT(std::stoi(distance), 5);
  // Both answers are compared as text: in a fresh data folder, the distance of the first finished
  // run must become the stored best.
  EXPECT_EQ(Ask(console, "pref BestDistance"), distance);
  // Gate and six pieces of the first wave take 3.5 s: the second wave's landing velocity is in force.
  EXPECT_EQ(Ask(console, "get GameManager.vecBallHitPath"), "(0, -2, 12)");
  EXPECT_EQ(Ask(console, "get GameManager.state"), "GameOver");
  // Quitting is answered before the program ends, so the answer is read first and the exit code
  // after it.
  EXPECT_EQ(Ask(console, "quit"), "ok");
  EXPECT_EQ(console.Wait(), 0);
}

TEST_F(ConsoleTest, ARunBegunRightAfterTheLoadRolls) {
  // Before the first frame nothing of the scene has started; a run begun then must not be undone
  // by the ball's own start, which would leave the game reading Playing with the ball frozen.
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "send GameManager.StartGame"), "ok");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  EXPECT_EQ(Ask(console, "seconds 2"), "ok");
  const std::string position = Ask(console, "pos @BallController");
  float x = 0, y = 0, z = 0;
  // sscanf returns how many numbers it read. Anything but 3 means the answer was no position,
  // perhaps an error, and the test stops with that text instead of judging a z left at 0.
  ASSERT_EQ(std::sscanf(position.c_str(), "(%f, %f, %f)", &x, &y, &z), 3) << position;
  EXPECT_GT(z, 1.0f) << "the ball has not rolled down the start piece: " << position;
  EXPECT_EQ(Ask(console, "quit"), "ok");
  EXPECT_EQ(console.Wait(), 0);
}

TEST_F(ConsoleTest, BadCommandsAreAnsweredWithAnErrorAndTheConsoleGoesOn) {
  ChildProcess console(ConsoleArguments());
  // No scene is loaded yet. For that reason the last case fails on the missing GameManager and not
  // on its unknown field; the same command is sent again after the load, where the field is what
  // is missing.
  const std::pair<const char*, const char*> cases[] = {
      {"fly", "error: unknown command \"fly\""},
      {"step", "error: usage: step N [DT]"},
      {"step many", "error: N must be a whole number"},
      {"step 1 -2", "error: DT must be between"},
      {"load Nowhere", "error: no scene named \"Nowhere\""},
      {"pref Diamond lots", "error: VALUE must be a whole number"},
      {"send GameManager", "error: expected Class.name"},
      {"send GameManager.StartGame", "error: no GameManager in the scene"},
      {"get GameManager.nothing", "error: no GameManager in the scene"},
  };
  // The expected texts are beginnings or parts of the answers, so a match within the answer is
  // enough.
  for (const auto& [command, answer] : cases) {
    SCOPED_TRACE(command);
    EXPECT_THAT(Ask(console, command), HasSubstr(answer));
  }
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "get GameManager.nothing"), "error: GameManager has no field nothing");
  EXPECT_EQ(Ask(console, "set GameManager.rateRotate quick"),
            "error: GameManager.rateRotate must be a number, got \"quick\"");
  EXPECT_EQ(Ask(console, "send GameManager.Explode"), "error: GameManager has no operation Explode");
  // The refused set and send have left the game as the load made it.
  EXPECT_EQ(Ask(console, "state"), "Menu");
}

TEST_F(ConsoleTest, AHugeWordIsQuotedCutShortInItsError) {
  ChildProcess console(ConsoleArguments());
  const std::string huge(100000, 'x');
  // A quoted word is cut after 64 bytes and marked with three dots. In the case with the two-byte
  // character, 63 letters come first, so the character takes bytes 64 and 65; cutting after byte
  // 64 would split it, and 63 letters are kept.
  const std::string cut = std::string(64, 'x') + "...";
  EXPECT_EQ(Ask(console, huge + " 1 2"), "error: unknown command \"" + cut + "\" (see docs/console.md)");
  EXPECT_EQ(Ask(console, "step " + huge), "error: N must be a whole number, got \"" + cut + "\"");
  // Never half a character: the cut backs off to the start of the one it would split.
  EXPECT_EQ(Ask(console, std::string(63, 'x') + "\xc3\xa9" + huge),
            "error: unknown command \"" + std::string(63, 'x') + "...\" (see docs/console.md)");
  EXPECT_EQ(Ask(console, "fly"), "error: unknown command \"fly\" (see docs/console.md)");
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  // A word made of digits is a number, just too large a one, so it gets the out-of-range answer
  // and not the one for text that is no number. It is cut in the same way.
  const std::string digits(100000, '9');
  EXPECT_EQ(Ask(console, "set GameManager.rateRotate " + digits),
            "error: GameManager.rateRotate is out of range, got \"" + digits.substr(0, 64) + "...\"");
  // For a vector, the error names the component at fault: the second value is y.
  EXPECT_EQ(Ask(console, "set GameManager.vecBallHitPath 0," + huge + ",1"),
            "error: GameManager.vecBallHitPath.y must be a number, got \"" + cut + "\"");
  EXPECT_EQ(Ask(console, "send GameManager.GameOverDelay " + huge),
            "error: GameManager.GameOverDelay must be a number, got \"" + cut + "\"");
  EXPECT_EQ(Ask(console, "set GameManager.rateRotate quick"),
            "error: GameManager.rateRotate must be a number, got \"quick\"");
}

/// A line over 1 MiB is answered with an error and skipped, and the console goes on; one that never
/// ends (the input ends first) is answered too, and the console ends cleanly.
TEST_F(ConsoleTest, ALineOverAMebibyteIsRefusedAndTheConsoleGoesOn) {
  const std::string tooLong = "error: line longer than 1048576 bytes (1 MiB), skipped";
  ChildProcess console(ConsoleArguments());
  // The 3 MiB line gets a single answer. If its remainder were read as further commands, the next
  // question would receive a leftover error instead of its own answer.
  EXPECT_EQ(Ask(console, "pref " + std::string(3 << 20, 'x')), tooLong);
  // This is the longest line allowed: "pref " is 5 bytes, the key is 1048576 - 6 = 1048570, and
  // the newline is 1, which makes 1048576. It is read as a normal command, and as no such key is
  // stored the answer is none.
  EXPECT_EQ(Ask(console, "pref " + std::string((1 << 20) - 6, 'k')), "none") << "a line of 1 MiB is read";
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(console.Wait(), 0);

  // The 5 MiB after the first command have no newline, so the input ends in the middle of a line.
  // One error is expected for all of it, not one for each mebibyte, and the exit code is still 0.
  const auto endless = RunProgram(ConsoleArguments(), "load Playing\n" + std::string(5 << 20, 'y'));
  EXPECT_EQ(endless.exitCode, 0);
  EXPECT_EQ(endless.output, "ok\n" + tooLong + "\n");
}

// The start menu's Play and a script's StartGame both start the run: the receivers are collected
// once, so the menu still hears the game over once and offers the continue, not the end panel.
TEST_F(ConsoleTest, ASecondStartHasEveryReceiverHearEachLaterEventOnce) {
  ChildProcess console(ConsoleArguments());
  // The run is started twice on purpose, first by the menu and then directly. The loop stops at
  // the first command that fails, because the checks below mean nothing unless all of them were
  // carried out.
  for (const char* command : {"load Playing", "step 2", "send MenuManager.Play", "send GameManager.StartGame",
                              "seconds 1", "send GameManager.GameOver", "step 1"}) {
    ASSERT_EQ(Ask(console, command), "ok") << command;
  }
  EXPECT_EQ(Ask(console, "active Canvas/AskUI"), "true");
  EXPECT_EQ(Ask(console, "active Canvas/GameOverUI"), "false");
  // The continue is accepted because the game over came first, and the count shown on the HUD is
  // read one frame later.
  EXPECT_EQ(Ask(console, "send GameManager.Continue"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  EXPECT_EQ(Ask(console, "text Canvas/HUD/RespawnCount"), "3");
}

// A continue picks up a run after its game over; out of turn it would leave the game reading
// Playing with nothing moving.
TEST_F(ConsoleTest, AContinueWithNoRunToPickUpIsRefusedAndChangesNothing) {
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 2"), "ok");
  // Case one: the scene is in its menu and no run has begun. The error names the command that
  // would start one.
  EXPECT_EQ(Ask(console, "send GameManager.Continue"),
            "error: GameManager.Continue picks up a run after its game over, and none has started (state "
            "Menu): send GameManager.StartGame");
  EXPECT_EQ(Ask(console, "state"), "Menu");
  EXPECT_EQ(Ask(console, "active Canvas/StartMenu"), "true");

  // Case two: a run is under way but paused. The error points to Resume, and the pause panel must
  // still be up afterwards, so the refused continue has not half-resumed the game.
  EXPECT_EQ(Ask(console, "send MenuManager.Play"), "ok");
  EXPECT_EQ(Ask(console, "seconds 1"), "ok");
  EXPECT_EQ(Ask(console, "send PauseMenu.Pause"), "ok");
  EXPECT_EQ(Ask(console, "send GameManager.Continue"),
            "error: GameManager.Continue picks up a run after its game over, and this one is paused (state "
            "Pause): send PauseMenu.Resume");
  EXPECT_EQ(Ask(console, "state"), "Pause");
  EXPECT_EQ(Ask(console, "active Canvas/PauseUI"), "true");
  EXPECT_EQ(Ask(console, "send PauseMenu.Resume"), "ok");
  // Case three: after a fall the continue is accepted although no GameOver was sent, so the
  // refusals above must not be widened to cover this state.
  EXPECT_EQ(Ask(console, "send GameManager.BallFalling"), "ok");
  EXPECT_EQ(Ask(console, "send GameManager.Continue"), "ok") << "a fall is picked up as the game allows";
  EXPECT_EQ(Ask(console, "state"), "Playing");
}

TEST_F(ConsoleTest, CrlfLinesAreReadAndControlCharactersAreRefusedWhole) {
  ChildProcess console(ConsoleArguments());
  // One carriage return at the end of a line is dropped, so input with CRLF line ends works the
  // same as input with plain newlines.
  EXPECT_EQ(Ask(console, "load Playing\r"), "ok");
  EXPECT_EQ(Ask(console, "state\r"), "Menu");
  EXPECT_EQ(Ask(console, "pref Diamond 7\r"), "ok");
  EXPECT_EQ(Ask(console, "pref Diamond"), "7");
  // The length is given in the first case because a string built from a literal alone would stop
  // at the zero byte: "pref Diamond" is 12 bytes, then come the zero, a space and the 9, 15 in
  // all. In the second case one carriage return is dropped as part of the line end and the other
  // is left to be refused.
  const std::pair<std::string, const char*> cases[] = {
      {std::string("pref Diamond\0 9", 15), "byte 0x00"},
      {"pref Diamond 9\r\r", "byte 0x0d"},
      {"text Canvas/StartMenu/Title\x1b[2J", "byte 0x1b"},
  };
  for (const auto& [command, answer] : cases) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Ask(console, command),
              fmt::format("error: the command holds a control character ({})", answer));
  }
  // Still the 7 stored above: none of the refused lines was carried out in part, though two of
  // them carry a 9 for this key.
  EXPECT_EQ(Ask(console, "pref Diamond"), "7");
  EXPECT_EQ(Ask(console, "text\tCanvas/StartMenu/Title"), "ROLLWAY");  // a tab still separates words
}

TEST_F(ConsoleTest, ATiltNoAccelerometerReadsIsRefusedAndTheBallStaysOnTheMap) {
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 2"), "ok");
  EXPECT_EQ(Ask(console, "send GameManager.StartGame"), "ok");
  // 3e38 is a finite number that fits a float, so a check for infinity alone would let it through.
  // It is the range that refuses it.
  EXPECT_EQ(Ask(console, "tilt 3e38"), "error: X must be from -16 to 16 g, got \"3e38\"");
  EXPECT_EQ(Ask(console, "tilt 0 -17 -1"), "error: Y must be from -16 to 16 g, got \"-17\"");
  // The bounds are inclusive: 16 is accepted, and the largest tilt is then held for 60 frames, or
  // 1 s.
  EXPECT_EQ(Ask(console, "tilt 16"), "ok");
  EXPECT_EQ(Ask(console, "step 60"), "ok");
  const std::string pos = Ask(console, "pos Ball");
  EXPECT_THAT(pos, ::testing::Not(HasSubstr("inf"))) << pos;
  // An error text would hold no "inf" either, so the opening bracket is checked as well to show
  // that this is a position.
  EXPECT_THAT(pos, ::testing::StartsWith("(")) << pos;
}

TEST_F(ConsoleTest, NonFiniteAndHugeValuesAreRefusedAndChangeNothing) {
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Boot"), "ok");
  // A screen of 10^30 pixels a side would be asked for as the display settings start.
  EXPECT_EQ(Ask(console, "set FPSDisplay.resolution 1e30,1e30"),
            "error: FPSDisplay.resolution must be from 1 to 4096, got \"1e30,1e30\"");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  EXPECT_EQ(Ask(console, "get FPSDisplay.resolution"), "(1280, 720)");
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  // A count set to its top and then counted on stays at the top (no ad is ready yet to reset it).
  EXPECT_EQ(Ask(console, "set EngineAds.counter 2147483647"), "ok");
  EXPECT_EQ(Ask(console, "send EngineAds.ShowNormalAd"), "ok");
  EXPECT_EQ(Ask(console, "get EngineAds.counter"), "2147483647");
  EXPECT_EQ(Ask(console, "set EngineAds.counter 0"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  EXPECT_EQ(Ask(console, "send GameManager.StartGame"), "ok");
  // Numbers are refused for different reasons, each with its own text. nan and inf are not finite;
  // 1e39 is too large for a float, whose top is about 3.4e38; 2147483648 is one above the largest
  // int. Others can be stored but break the limit of their field, such as a volume of 1.5. For the
  // step count, 2147483647 fits an int and fails on the allowed range, while 99999999999 does not
  // fit at all.
  const std::pair<const char*, const char*> cases[] = {
      {"", "error: empty command"},
      {" \t ", "error: empty command"},
      {"set RigidBody.mass nan", "error: RigidBody.mass must be a finite number, got \"nan\""},
      {"set RigidBody.mass -inf", "error: RigidBody.mass must be a finite number, got \"-inf\""},
      {"send GameManager.GameOverDelay nan", "error: GameManager.GameOverDelay must be a finite number"},
      {"send GameManager.GameOverDelay 1e39",
       "error: GameManager.GameOverDelay is out of range, got \"1e39\""},
      {"set GameManager.vecBallHitPath 0,nan,12",
       "error: GameManager.vecBallHitPath.y must be a finite number"},
      {"set GameManager.currentLevel 2147483648", "error: GameManager.currentLevel is out of range"},
      {"pref Diamond 99999999999", "error: VALUE is out of range (-2147483648 to 2147483647)"},
      {"tilt nan", "error: X must be a finite number, got \"nan\""},
      {"tilt 0 inf -1", "error: Y must be a finite number, got \"inf\""},
      {"step 1 nan", "error: DT must be a finite number"},
      {"seconds inf", "error: S must be a finite number"},
      {"step 2147483647", "error: N must be from 0 to 5184000"},
      {"step 99999999999", "error: N is out of range"},
      {"set HandlePollObject.numberSpawned 2147483647",
       "error: HandlePollObject.numberSpawned must be from 0 to 1000, got \"2147483647\""},
      {"set HandleSpawnAndSpeed.maxAllowPaths 2147483647",
       "error: HandleSpawnAndSpeed.maxAllowPaths must be from 1 to 200, got \"2147483647\""},
      {"set HandleSpawnAndSpeed.maxAllowPaths 0",
       "error: HandleSpawnAndSpeed.maxAllowPaths must be from 1 to 200"},
      {"set SoundManager.musicsGameVolume 1.5",
       "error: SoundManager.musicsGameVolume must be from 0 to 1, got \"1.5\""},
      {"set SoundManager.musicsGameVolume -0.1", "error: SoundManager.musicsGameVolume must be from 0 to 1"},
      {"ads set latency=nan", "error: latency must be a finite number, got \"nan\""},
  };
  for (const auto& [command, answer] : cases) {
    SCOPED_TRACE(command);
    EXPECT_THAT(Ask(console, command), HasSubstr(answer));
  }
  // Nothing of it reached the game: the run goes on, and a later game over still waits its second.
  EXPECT_EQ(Ask(console, "state"), "Playing");
  // Neither nan nor -inf replaced the mass.
  EXPECT_EQ(Ask(console, "get RigidBody.mass"), "1");
  // A refused delay must not have started a game over of its own. After the valid one of 1 s, the
  // run is still going at 0.5 s.
  EXPECT_EQ(Ask(console, "send GameManager.GameOverDelay 1"), "ok");
  EXPECT_EQ(Ask(console, "seconds 0.5"), "ok");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  // Tiny and huge decimals print as plain decimals.
  EXPECT_EQ(Ask(console, "set GameManager.rateRotate 1e-7"), "ok");
  EXPECT_EQ(Ask(console, "get GameManager.rateRotate"), "0.0000001");
  // 3e20 is written out as a 3 and twenty zeros, with the sign kept and no exponent.
  EXPECT_EQ(Ask(console, "set GameManager.rateRotate -3e20"), "ok");
  EXPECT_EQ(Ask(console, "get GameManager.rateRotate"), "-300000000000000000000");
}

TEST_F(ConsoleTest, AnEmptyTextIsSetAndReadAsTwoQuotes) {
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "set MenuManager.androidLink https://example.org/app"), "ok");
  EXPECT_EQ(Ask(console, "get MenuManager.androidLink"), "https://example.org/app");
  // Two quotes stand for the empty text in both directions. Without them an empty value could not
  // be told from a forgotten one, which the last line shows is a usage error, and reading it would
  // give a blank answer.
  EXPECT_EQ(Ask(console, "set MenuManager.androidLink \"\""), "ok");
  EXPECT_EQ(Ask(console, "get MenuManager.androidLink"), "\"\"");
  EXPECT_EQ(Ask(console, "set MenuManager.androidLink"), "error: usage: set Class.field VALUE");
}

TEST_F(ConsoleTest, EveryManyLineAnswerIsABlockWithItsCount) {
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 2"), "ok");
  for (const char* command : {"log", "sounds", "overlay", "ui", "settings", "ads settings", "ads requests",
                              "ads shows", "ads events", "ads showing"}) {
    SCOPED_TRACE(command);
    AskBlock(console, command);  // fails on anything but "lines N", N lines, "."
  }
  // Had a block written more lines than it announced, the surplus would be read here in place of
  // the state.
  EXPECT_EQ(Ask(console, "state"), "Menu");  // and nothing was left unread
}

TEST_F(ConsoleTest, AWrittenValueSurvivesAKillAfterItsAnswer) {
  {
    // The inner scope ends the first console before the store is opened below.
    ChildProcess console(ConsoleArguments());
    EXPECT_EQ(Ask(console, "pref Diamond"), "none");
    EXPECT_EQ(Ask(console, "pref Diamond 4321"), "ok");
    // The value has to be in the store by the time ok is answered, since the process gets no
    // chance to write it while closing.
    console.Kill();  // no orderly shutdown
    console.Wait();
  }
  // The store is opened from the test itself, so the value is seen in the file and not through the
  // console that wrote it.
  auto store = platform::Preferences::Open(data.Path() / Product::kStoreFile);
  EXPECT_EQ(store->Find("Diamond"), 4321);
  // Closed again before the next console opens the same store.
  store.reset();

  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "pref Diamond"), "4321");
  EXPECT_EQ(Ask(console, "prefs-clear"), "ok");
  EXPECT_EQ(Ask(console, "pref Diamond"), "none");
}

TEST_F(ConsoleTest, TheLogCommandGivesTheLinesSinceItsLastCall) {
  ChildProcess console(ConsoleArguments());
  // Ask takes just the first line of an answer, so the line with the closing dot is read by hand.
  // Left unread, it would be taken for the answer to the load.
  EXPECT_EQ(Ask(console, "log"), "lines 0");
  EXPECT_EQ(console.ReadLine(), ".");
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_THAT(AskBlock(console, "log"), ElementsAre("info: scene \"Playing\" loaded"));
  // A block that begins with a logged error still opens with its own line, so a reader that looks
  // at the first line of an answer never takes it for a failed command.
  EXPECT_EQ(Ask(console, "ads set video.outcome=failed,video.show=0"), "ok");
  // The first second lets the video load with the new settings; the one after the request lets it
  // fail and write its error to the log.
  EXPECT_EQ(Ask(console, "seconds 1"), "ok");
  EXPECT_EQ(Ask(console, "send EngineAds.ShowRewardVideo"), "ok");
  EXPECT_EQ(Ask(console, "seconds 1"), "ok");
  EXPECT_EQ(Ask(console, "log"), "lines 1");
  EXPECT_EQ(console.ReadLine(), "error: The ad failed to be shown.");
  EXPECT_EQ(console.ReadLine(), ".");
  // The error was handed over by the previous call, so the log is now empty.
  EXPECT_THAT(AskBlock(console, "log"), ElementsAre());
}

TEST(CommandLineTest, HelpListsTheModesAndBadArgumentsExitWithTwo) {
  auto help = RunProgram({ROLLWAY_BINARY, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("console"));
  EXPECT_THAT(help.output, HasSubstr("--data-dir"));
  EXPECT_THAT(help.output, HasSubstr("--seed"));

  // Each list breaks one rule: an unknown flag or mode, a flag without its value, a negative seed,
  // or a number that cannot be used. 18446744073709551616 is 2 to the power of 64, one above the
  // largest unsigned 64-bit seed, and 1e999 is beyond the range of a double.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{ROLLWAY_BINARY, "--fly"},
                                             {ROLLWAY_BINARY, "dance"},
                                             {ROLLWAY_BINARY, "console", "--seed"},
                                             {ROLLWAY_BINARY, "console", "--seed", "-4"},
                                             {ROLLWAY_BINARY, "console", "--seed", "18446744073709551616"},
                                             {ROLLWAY_BINARY, "--headless", "--seconds", "nan"},
                                             {ROLLWAY_BINARY, "--headless", "--seconds", "inf"},
                                             {ROLLWAY_BINARY, "--screenshot", "x.png", "--at", "1e999"},
                                             {ROLLWAY_BINARY, "console", "--data-dir"}}) {
    SCOPED_TRACE(arguments.back());
    auto result = RunProgram(arguments);
    EXPECT_EQ(result.exitCode, 2);
    // The error names the program and points to --help, whichever argument was wrong.
    EXPECT_THAT(result.error, HasSubstr("rollway: "));
    EXPECT_THAT(result.error, HasSubstr("--help"));
  }
}

TEST_F(ConsoleTest, TheWorldIsSteeredAndInspectedThroughTheConsole) {
  ChildProcess console(ConsoleArguments());
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  // An object can be named by its path or, after an @, by a class it carries. Here both ways lead
  // to the ball and must give the same place.
  EXPECT_EQ(Ask(console, "pos Ball"), "(0, 0.2, 0)");
  EXPECT_EQ(Ask(console, "pos @BallController"), "(0, 0.2, 0)");
  EXPECT_EQ(Ask(console, "active Ball/Magnet"), "false");
  EXPECT_EQ(Ask(console, "count Player"), "1");
  EXPECT_THAT(AskBlock(console, "sounds"), ElementsAre("Music 0.5"));
  EXPECT_EQ(Ask(console, "send GameManager.StartGame"), "ok");
  EXPECT_EQ(Ask(console, "tilt 1"), "ok");
  EXPECT_EQ(Ask(console, "step 10 0.02"), "ok");
  const std::string moved = Ask(console, "pos Ball");
  // substr(1) drops the opening bracket, and stof reads up to the comma, so this is x alone. The
  // small tolerance allows for rounding over the ten steps.
  EXPECT_NEAR(std::stof(moved.substr(1)), 1.45f, 1e-3f);  // ten steps of 0.145 to the right
  // The fixed tilt is cleared first, so it does not push the ball sideways while the autopilot
  // steers. The run must then last 10 s without ending.
  EXPECT_EQ(Ask(console, "tilt clear"), "ok");
  EXPECT_EQ(Ask(console, "autopilot on"), "ok");
  EXPECT_EQ(Ask(console, "seconds 10"), "ok");
  EXPECT_EQ(Ask(console, "state"), "Playing");
  EXPECT_EQ(Ask(console, "key R"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  EXPECT_EQ(Ask(console, "pref Diamond"), "none");
  EXPECT_EQ(Ask(console, "key Q"), "error: unknown key \"Q\"");
  EXPECT_EQ(Ask(console, "autopilot maybe"), "error: usage: autopilot on|off");
  // A path that leads nowhere and a class that is not in the scene are reported in different
  // words.
  EXPECT_EQ(Ask(console, "pos Nowhere/Else"), "error: no object at \"Nowhere/Else\"");
  EXPECT_EQ(Ask(console, "active @Nothing"), "error: no Nothing in the scene");
  EXPECT_EQ(Ask(console, "tilt left"), "error: X must be a number, got \"left\"");
}

}  // namespace
}  // namespace rollway
