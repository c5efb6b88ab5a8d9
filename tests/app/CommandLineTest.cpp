/*
 * Feeds argument lists to the command line parser and checks what comes back, without starting any
 * of the modes. A refused line is judged by the start of its error text, an accepted one by an
 * empty error and the fields it filled in. The refusals also fix which options go together and
 * which values lie outside the limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace rollway {
namespace {

using Mode = CommandLine::Mode;

// The result is returned by value, so assigning it over an earlier line leaves none of that line's
// fields behind.
CommandLine Parsed(const std::vector<std::string>& arguments, std::string& error) {
  return CommandLine::Parse(arguments, error);
}

/// Each mistake is named, in its own words, and nothing else is read after it.
TEST(CommandLineTest, EveryMistakeIsNamed) {
  // Each message is only the beginning of the expected error: a row such as "--seed" with "-3"
  // fixes which option is blamed and leaves the rest of the wording open. Order matters where two
  // modes meet, since the later one is blamed: "--headless" before "--screenshot" names
  // "--screenshot", and the reverse names "--headless".
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "--headless"}, "--seed needs a value"},
      {{"--seed", "-3"}, "--seed"},
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--headless", "--seconds", "0"},
       "--seconds needs a number of seconds above 0 and up to 86400, got \"0\""},
      {{"--headless", "--seconds", "nan"}, "--seconds"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot cannot be combined with another mode"},
      {{"--screenshot", "a.png", "--headless"}, "--headless cannot be combined with another mode"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--screenshot", "a.png", "--at", "3601"},
       "--at needs a number of seconds from 0 to 3600, got \"3601\""},
      {{"--at", "2"}, "--at works only with --screenshot"},
      {{"--antialias", "8"}, "--antialias needs off, 2 or 4, got \"8\""},
      {{"--headless", "--antialias", "2"},
       "--antialias works only where something is drawn (window, --screenshot, console)"},
      {{"--ads", "fill=2"}, "--ads: "},
      {{"balance", "--runs", "0"}, "--runs needs a whole number from 1 to 100000, got \"0\""},
      {{"balance", "--jobs", "x"}, "--jobs"},
      {{"--headless", "--runs", "5"}, "--runs works only with balance"},
      {{"console", "--out", "x"}, "--out works only with balance"},
      {{"--seed-from", "4"}, "--seed-from works only with balance"},
      {{"balance", "--autopilot"}, "balance always plays with the autopilot: --autopilot is not needed"},
      {{"console", "--fullscreen"}, "--fullscreen works only in the window"},
      {{"--headless", "--start"}, "--start works only in the window or with --screenshot"},
      {{"console", "--record", "a"}, "--record works only in the window or with --headless"},
      {{"console", "--replay", "a"}, "--replay works only in the window or with --headless"},
      {{"--headless", "--replay", "a", "--seconds", "5"},
       "--replay plays the recorded run as it was, from the progress it started with: it takes no --seed, "
       "--autopilot, --start, --seconds or --data-dir"},
      {{"--headless", "--replay", "a", "--record", "b"}, "--record and --replay cannot be combined"},
      {{"--record", ""}, "--record needs a file name"},
      {{"sideways"}, "unknown mode \"sideways\""},
      {{"console", "balance"}, "unknown argument \"balance\""},
      {{"--fast"}, "unknown argument \"--fast\""},
  };
  for (const auto& [arguments, message] : cases) {
    std::string joined;
    for (const std::string& a : arguments) joined += a + " ";
    // The loop goes on after a failed row, so the trace is what tells which arguments failed.
    SCOPED_TRACE(joined);
    // Declared inside the loop so that a message from the row before cannot satisfy this one.
    std::string error;
    Parsed(arguments, error);
    // The error is cut to the length of the expected text before comparing, so "--seed" looks at
    // six characters. A line accepted by mistake leaves the error empty and fails, as no expected
    // text is empty.
    EXPECT_EQ(error.substr(0, std::string(message).size()), message) << error;
  }
}

/// What a good line asks for lands where the modes read it.
TEST(CommandLineTest, AGoodLineIsReadWhole) {
  std::string error;
  CommandLine line =
      Parsed({"--headless", "--autopilot", "--seed", "18446744073709551615", "--seconds", "2.5", "--data-dir",
              "d", "--ads", "fill=0.5", "--ads", "latency=2", "--record", "r", "--reset-settings", "--dev"},
             error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(line.mode, Mode::Headless);
  EXPECT_TRUE(line.autopilot);
  // The largest unsigned 64-bit value, 2^64 - 1, which would not survive a signed or
  // floating-point conversion.
  EXPECT_EQ(line.seed, 18446744073709551615u);
  EXPECT_EQ(line.seconds, 2.5);
  EXPECT_EQ(line.dataDirectory, "d");
  // Repeated "--ads" options add up, joined by a comma in the order given, instead of the last one
  // replacing the others.
  EXPECT_EQ(line.adSettings, "fill=0.5,latency=2");
  EXPECT_EQ(line.record, "r");
  EXPECT_TRUE(line.resetSettings);
  EXPECT_TRUE(line.dev);

  line = Parsed({"--screenshot", "s.png", "--at", "0", "--start", "--antialias", "off"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(line.mode, Mode::Screenshot);
  EXPECT_EQ(line.screenshot, "s.png");
  // Zero is allowed here, at the lower end of 0 to 3600, while "--seconds" has to be above 0.
  EXPECT_EQ(line.at, 0);
  EXPECT_TRUE(line.start);
  EXPECT_EQ(line.antialias, platform::Antialiasing::Off);

  line = Parsed(
      {"balance", "--runs", "7", "--jobs", "2", "--seed-from", "9", "--out", "o", "--seconds", "30"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(line.mode, Mode::Balance);
  EXPECT_EQ(line.runs, 7);
  EXPECT_EQ(line.jobs, 2);
  EXPECT_EQ(line.seedFrom, 9u);
  EXPECT_EQ(line.out, "o");
  EXPECT_EQ(line.seconds, 30);

  line = Parsed({"--fullscreen", "--replay", "f"}, error);
  EXPECT_EQ(error, "");
  // No argument names a mode, so the line means the window, where "--replay" is allowed as it is
  // in a headless run.
  EXPECT_EQ(line.mode, Mode::Window);
  EXPECT_TRUE(line.fullScreen);
  EXPECT_EQ(line.replay, "f");

  // The modes that only answer end the reading where they stand.
  for (const auto& [flag, mode] :
       {std::pair{"--help", Mode::Help}, std::pair{"-h", Mode::Help}, std::pair{"--version", Mode::Version},
        std::pair{"--check-display", Mode::CheckDisplay}}) {
    // The flag replaces the mode already chosen by "console" instead of clashing with it.
    // "--nonsense" would be an unknown argument if it were read, so an empty error shows that
    // reading stopped at the flag.
    line = Parsed({"console", flag, "--nonsense"}, error);
    EXPECT_EQ(error, "") << flag;
    EXPECT_EQ(line.mode, mode) << flag;
  }
}

}  // namespace
}  // namespace rollway
