/*
 * Tests the console's ad commands from outside: all tests but the last start the program as a
 * child process, send it one command at a time and compare the answers. The child holds the scene,
 * the clock and the ads, so the order of commands is part of what is tested. Asking for ads
 * requests or ads shows gives what has come since the same question was last asked, while ads
 * showing tells what is on the screen now. The last test runs the program to its end instead, to
 * check how a bad flag is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::ChildProcess;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RunProgram;
using ::testing::StartsWith;

class AdsConsoleTest : public ::testing::Test {
 protected:
  // Extra arguments go last, after the data folder and the fixed seed, so a test adds just its own
  // --ads value. With no extras the program runs on its default ad settings.
  std::vector<std::string> Arguments(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{ROLLWAY_BINARY,       "console", "--data-dir",
                                       data.Path().string(), "--seed",  "5"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }
  /// The lines of a many-line answer, without its opening and closing lines.
  std::vector<std::string> AskLines(ChildProcess& console, const std::string& command) {
    return testing::AskBlock(console, command);
  }

  // GoogleTest builds a new fixture object for each test, so tests do not share this folder, but
  // consoles started within one test do. A console is a local of the test body and is gone before
  // the folder is.
  platform::ScratchFolder data;
};

TEST_F(AdsConsoleTest, AnInterstitialIsRequestedShownAndClosedFromTheConsole) {
  // show=never gives the interstitial no closing time, so it stays up until the test closes it.
  // fill=0 makes the banner's request fail with the given message, which may hold a space because
  // the whole list is one argument.
  ChildProcess console(
      Arguments({"--ads", "interstitial.show=never,banner.fill=0,banner.message=Network down"}));
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  const std::string interstitial = "interstitial ca-app-pub-3940256099942544/1033173712";
  EXPECT_THAT(AskLines(console, "ads requests"),
              ElementsAre("banner ca-app-pub-3940256099942544/6300978111", interstitial,
                          "rewarded ca-app-pub-3940256099942544/5224354917", "video (default)",
                          "video rewardedVideo", interstitial));
  // Requests are answered after a delay, so time has to run before the interstitial can be ready.
  EXPECT_EQ(Ask(console, "seconds 1"), "ok");
  EXPECT_EQ(Ask(console, "get ReklamScript.InterstitialHazirMi"), "true");
  EXPECT_EQ(Ask(console, "send ReklamScript.InsterstitialGoster"), "ok");
  EXPECT_THAT(AskLines(console, "ads showing"), ElementsAre(interstitial + " closes-in=never"));
  EXPECT_EQ(Ask(console, "ads finish"), "error: the interstitial ad on the screen can only be closed");
  EXPECT_EQ(Ask(console, "ads close"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  EXPECT_THAT(AskLines(console, "ads showing"), ElementsAre());
  EXPECT_THAT(AskLines(console, "ads events"),
              ElementsAre("banner ca-app-pub-3940256099942544/6300978111 failed-to-load Network down",
                          interstitial + " closed"));
  // The six requests listed earlier are not repeated: this entry is new since that answer.
  EXPECT_THAT(AskLines(console, "ads requests"), ElementsAre(interstitial));  // the next one, at once
  // The start menu asked for the banner as it opened, before the banner had loaded.
  EXPECT_THAT(
      AskLines(console, "ads shows"),
      ElementsAre("banner ca-app-pub-3940256099942544/6300978111 not-ready", interstitial + " shown"));
  EXPECT_THAT(AskLines(console, "log"), ElementsAre("info: scene \"Playing\" loaded", "info: Network down"));
}

// A full-screen ad holds the run where it is: the ball does not roll on under it, and goes on from
// the same place once the ad is gone.
TEST_F(AdsConsoleTest, TheRunStandsStillUnderAFullScreenAd) {
  const struct {
    const char* show;
    const char* onScreen;
  } cases[] = {
      {"send ReklamScript.InsterstitialGoster", "interstitial ca-app-pub-3940256099942544/1033173712"},
      {"send ReklamScript.RewardedReklamGoster", "rewarded ca-app-pub-3940256099942544/5224354917"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    // The ad lasts 2 s. After 1.5 s it is still up with 0.5 s to go; the further 1 s makes 2.5 s
    // in all, which leaves the ball about 0.5 s to move on before its place is compared again.
    ChildProcess console(Arguments({"--ads", "show=2,latency=0"}));
    EXPECT_EQ(Ask(console, "load Playing"), "ok");
    EXPECT_EQ(Ask(console, "step 1"), "ok");
    EXPECT_EQ(Ask(console, "send GameManager.StartGame"), "ok");
    EXPECT_EQ(Ask(console, "seconds 1"), "ok");
    const std::string before = Ask(console, "pos @BallController");
    EXPECT_EQ(Ask(console, c.show), "ok");
    EXPECT_EQ(Ask(console, "seconds 1.5"), "ok");
    // The start menu's banner stays up under it.
    EXPECT_THAT(AskLines(console, "ads showing"), ElementsAre(StartsWith("banner "), HasSubstr(c.onScreen)));
    EXPECT_EQ(Ask(console, "ads held"), "true");
    EXPECT_EQ(Ask(console, "pos @BallController"), before);
    EXPECT_EQ(Ask(console, "seconds 1"), "ok");
    EXPECT_THAT(AskLines(console, "ads showing"), ElementsAre(StartsWith("banner ")));
    EXPECT_EQ(Ask(console, "ads held"), "false");
    EXPECT_NE(Ask(console, "pos @BallController"), before);
    EXPECT_EQ(Ask(console, "state"), "Playing");
  }
}

TEST_F(AdsConsoleTest, EscapeEndsAFullScreenAdWhoseCloseIsCountedToTheHundredth) {
  ChildProcess console(Arguments({"--ads", "latency=0,show=5"}));
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  EXPECT_EQ(Ask(console, "send ReklamScript.RewardedReklamGoster"), "ok");
  EXPECT_EQ(Ask(console, "step 7"), "ok");  // 7/60 s: 4.8833... s left
  const std::string rewarded = "rewarded ca-app-pub-3940256099942544/5224354917";
  EXPECT_THAT(AskLines(console, "ads showing"),
              ElementsAre(StartsWith("banner "), rewarded + " closes-in=4.88"));
  EXPECT_EQ(Ask(console, "key Escape"), "ok");
  EXPECT_EQ(Ask(console, "step 2"), "ok");
  EXPECT_THAT(AskLines(console, "ads showing"), ElementsAre(StartsWith("banner ")));
  // The list may hold events of other ads too, so one entry is looked for. The word skipped marks
  // that the ad was ended before its 5 s were over.
  EXPECT_THAT(AskLines(console, "ads events"), Contains(rewarded + " closed skipped"));
  EXPECT_EQ(Ask(console, "state"), "Menu") << "the Escape went to the ad, not to the game";
}

TEST_F(AdsConsoleTest, ABannerShownBeforeItsAdCameIsRecordedShownWhenItComes) {
  // The banner takes 1 s to come. The load alone already records a try that was not ready, nothing
  // is added at 0.5 s, and by 1.5 s the banner has come and is recorded as shown without being
  // asked for again.
  ChildProcess console(Arguments({"--ads", "banner.latency=1"}));
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  const std::string banner = "banner ca-app-pub-3940256099942544/6300978111";
  EXPECT_THAT(AskLines(console, "ads shows"), ElementsAre(banner + " not-ready"));
  EXPECT_EQ(Ask(console, "seconds 0.5"), "ok");
  EXPECT_THAT(AskLines(console, "ads shows"), ElementsAre());
  EXPECT_EQ(Ask(console, "seconds 1"), "ok");
  EXPECT_THAT(AskLines(console, "ads shows"), ElementsAre(banner + " shown"));
  EXPECT_THAT(AskLines(console, "ads showing"), ElementsAre(banner + " Top"));
}

TEST_F(AdsConsoleTest, BadAdSettingsAreRefusedAndChangeNothing) {
  ChildProcess console(Arguments());
  const std::vector<std::string> before = AskLines(console, "ads settings");
  // The third case pairs a valid fill=0.5 with a bad latency. Since the settings are compared as a
  // whole afterwards, it proves that a list with one bad entry is dropped entirely, not applied up
  // to the mistake.
  const std::pair<const char*, const char*> cases[] = {
      {"ads", "error: usage: ads set SETTINGS"},
      {"ads set", "error: usage: ads set SETTINGS"},
      {"ads set fill=0.5,latency=soon", "error: latency must be a number of seconds"},
      {"ads set banner.outcome=skipped", "error: banner ads have no setting \"outcome\""},
      {"ads fly", "error: usage: ads set SETTINGS"},
      {"ads requests now", "error: ads requests takes no argument"},
      {"ads skip", "error: no ad is showing"},
  };
  for (const auto& [command, answer] : cases) {
    SCOPED_TRACE(command);
    EXPECT_THAT(Ask(console, command), HasSubstr(answer));
  }
  EXPECT_EQ(AskLines(console, "ads settings"), before);
  // A valid change is accepted after all the refusals, so the unchanged settings above are not the
  // result of a command that does nothing.
  EXPECT_EQ(Ask(console, "ads set video.outcome=skipped"), "ok");
  EXPECT_THAT(AskLines(console, "ads settings"),
              ::testing::Contains("video fill=1 latency=0.5 outcome=skipped show=15 supported=true"));
}

TEST_F(AdsConsoleTest, ABadAdsFlagIsABadCommandLine) {
  // The flag is checked as the program starts, so it ends with code 2 and names the flag on
  // standard error.
  const auto result = RunProgram(Arguments({"--ads", "fill=lots"}));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.error, HasSubstr("--ads: fill must be a number from 0 to 1, got \"lots\""));
  EXPECT_THAT(RunProgram({ROLLWAY_BINARY, "--help"}).output, HasSubstr("--ads SETTINGS"));
}

}  // namespace
}  // namespace rollway
