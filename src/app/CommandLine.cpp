#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/ads/AdSimulationSettings.h"
#include "platform/core/NumberText.h"

namespace rollway {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error) {
  CommandLine line;
  error.clear();
  bool modeGiven = false;
  bool atGiven = false;
  bool secondsGiven = false;
  std::string balanceFlag;  // the last flag given that only the balance mode takes
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
        error = fmt::format("{} needs a value", flag);
        return nullptr;
      }
      return &arguments[++i];
    };
    // The flag's value, which must not be empty (a directory or a file name: `what`).
    auto named = [&](const char* what) -> const std::string* {
      const std::string* text = value(argument.c_str());
      if (text != nullptr && text->empty()) {
        error = fmt::format("{} needs {}", argument, what);
        return nullptr;
      }
      return text;
    };
    // The flag's value as a seed, written into `target`; false, with the error set, when it is none.
    auto seedValue = [&](std::uint64_t& target) {
      const std::string* text = value(argument.c_str());
      if (text == nullptr) return false;
      const auto number = platform::ParseNumber<std::uint64_t>(*text);
      if (!number) {
        error = number.Message(argument, *text);
        return false;
      }
      target = number.value;
      return true;
    };
    if (argument == "--help" || argument == "-h") {
      line.mode = Mode::Help;
      return line;
    } else if (argument == "--version") {
      line.mode = Mode::Version;
      return line;
    } else if (argument == "--check-display") {
      line.mode = Mode::CheckDisplay;
      return line;
    } else if (argument == "--data-dir") {
      const std::string* dir = named("a directory");
      if (dir == nullptr) return line;
      line.dataDirectory = *dir;
    } else if (argument == "--seed") {
      std::uint64_t seed = 0;
      if (!seedValue(seed)) return line;
      line.seed = seed;
    } else if (argument == "--headless") {
      if (modeGiven && line.mode != Mode::Headless) {
        error = "--headless cannot be combined with another mode";
        return line;
      }
      line.mode = Mode::Headless;
      modeGiven = true;
    } else if (argument == "--autopilot") {
      line.autopilot = true;
    } else if (argument == "--seconds") {
      const std::string* text = value("--seconds");
      if (text == nullptr) return line;
      const auto seconds = platform::ParseNumber<double>(*text);
      if (!seconds) {
        error = seconds.Message("--seconds", *text);
        return line;
      }
      if (!(seconds.value > 0) || seconds.value > 86400) {
        error = fmt::format("--seconds needs a number of seconds above 0 and up to 86400, got \"{}\"", *text);
        return line;
      }
      secondsGiven = true;
      line.seconds = seconds.value;
    } else if (argument == "--start") {
      line.start = true;
    } else if (argument == "--dev") {
      line.dev = true;
    } else if (argument == "--reset-settings") {
      line.resetSettings = true;
    } else if (argument == "--fullscreen") {
      line.fullScreen = true;
    } else if (argument == "--screenshot") {
      if (modeGiven && line.mode != Mode::Screenshot) {
        error = "--screenshot cannot be combined with another mode";
        return line;
      }
      const std::string* file = named("a file name");
      if (file == nullptr) return line;
      line.screenshot = *file;
      line.mode = Mode::Screenshot;
      modeGiven = true;
    } else if (argument == "--at") {
      const std::string* text = value("--at");
      if (text == nullptr) return line;
      const auto at = platform::ParseNumber<double>(*text);
      if (!at) {
        error = at.Message("--at", *text);
        return line;
      }
      if (at.value < 0 || at.value > 3600) {
        error = fmt::format("--at needs a number of seconds from 0 to 3600, got \"{}\"", *text);
        return line;
      }
      line.at = at.value;
      atGiven = true;
    } else if (argument == "--antialias") {
      const std::string* text = value("--antialias");
      if (text == nullptr) return line;
      line.antialias = platform::ParseAntialiasing(*text);
      if (!line.antialias) {
        error = fmt::format("--antialias needs off, 2 or 4, got \"{}\"", *text);
        return line;
      }
    } else if (argument == "--ads") {
      const std::string* text = value("--ads");
      if (text == nullptr) return line;
      platform::AdSimulationSettings check;
      if (std::string problem; !check.Apply(*text, problem)) {
        error = "--ads: " + problem;
        return line;
      }
      line.adSettings += (line.adSettings.empty() ? "" : ",") + *text;
    } else if (argument == "--runs" || argument == "--jobs") {
      const std::string* text = value(argument.c_str());
      if (text == nullptr) return line;
      const auto number = platform::ParseNumber<int>(*text);
      if (!number) {
        error = number.Message(argument, *text);
        return line;
      }
      if (number.value < 1 || number.value > 100000) {
        error = fmt::format("{} needs a whole number from 1 to 100000, got \"{}\"", argument, *text);
        return line;
      }
      (argument == "--runs" ? line.runs : line.jobs) = number.value;
      balanceFlag = argument;
    } else if (argument == "--seed-from") {
      if (!seedValue(line.seedFrom)) return line;
      balanceFlag = argument;
    } else if (argument == "--record" || argument == "--replay") {
      const std::string* file = named("a file name");
      if (file == nullptr) return line;
      (argument == "--record" ? line.record : line.replay) = *file;
    } else if (argument == "--out") {
      const std::string* dir = named("a directory");
      if (dir == nullptr) return line;
      line.out = *dir;
      balanceFlag = argument;
    } else if (!argument.starts_with("-") && !modeGiven) {
      if (argument == "balance") {
        line.mode = Mode::Balance;
      } else if (argument == "console") {
        line.mode = Mode::Console;
      } else {
        error = fmt::format("unknown mode \"{}\"", argument);
        return line;
      }
      modeGiven = true;
    } else {
      error = fmt::format("unknown argument \"{}\"", argument);
      return line;
    }
  }
  if (!balanceFlag.empty() && line.mode != Mode::Balance) {
    error = fmt::format("{} works only with balance", balanceFlag);
  } else if (line.autopilot && line.mode == Mode::Balance) {
    error = "balance always plays with the autopilot: --autopilot is not needed";
  } else if (atGiven && line.mode != Mode::Screenshot) {
    error = "--at works only with --screenshot";
  } else if (line.fullScreen && line.mode != Mode::Window) {
    error = "--fullscreen works only in the window";
  } else if (line.antialias && line.mode == Mode::Headless) {
    error = "--antialias works only where something is drawn (window, --screenshot, console)";
  } else if (line.start && line.mode != Mode::Window && line.mode != Mode::Screenshot) {
    error = "--start works only in the window or with --screenshot";
  } else if ((!line.record.empty() || !line.replay.empty()) && line.mode != Mode::Window &&
             line.mode != Mode::Headless) {
    error = fmt::format("{} works only in the window or with --headless",
                        line.record.empty() ? "--replay" : "--record");
  } else if (!line.replay.empty() &&
             (line.seed || line.autopilot || line.start || secondsGiven || !line.dataDirectory.empty())) {
    error =
        "--replay plays the recorded run as it was, from the progress it started with: it takes no --seed, "
        "--autopilot, --start, --seconds or --data-dir";
  } else if (!line.replay.empty() && !line.record.empty()) {
    error = "--record and --replay cannot be combined";
  }
  return line;
}

std::string CommandLine::HelpText() {
  return R"(Usage: rollway [MODE] [FLAGS]

Tilt to steer a ball down an endless path in the sky.

Modes:
  (none)             open the window (a display is needed): the boot scene, then the playing scene
  --screenshot FILE  render off-screen, with no display, and write the frame to FILE as a PNG
  console            the automation console: one command per line on standard input, one answer
                     per line on standard output (see docs/console.md)
  --headless         play one run without a display, begun as a tap on Play begins it, and print
                     a summary, one `key: value` a line (end, distance, gates, pieces-created,
                     pieces-alive-max, diamonds, level, obstacle-hits, shield-saves, falls,
                     ended-by, frames, game-seconds, ad-seconds, wall-seconds)
  balance            play many headless autopilot runs side by side (one program each, a core
                     each) and write runs.csv, report.md and two charts drawn by gnuplot into a
                     folder; prints the report's path at the end

Flags:
  --data-dir DIR     keep the saved progress in DIR (default: $XDG_DATA_HOME/rollway, or
                     ~/.local/share/rollway)
  --seed N           seed the random source, so a run replays exactly (default: from the clock)
  --autopilot        let the built-in autopilot steer (window, --screenshot, headless run;
                     `autopilot on` in the console)
  --seconds S        end a headless run (each balance run) after S seconds of game time (default 120)
  --runs N           balance: how many runs (default 100)
  --seed-from K      balance: the runs' seeds are K, K+1, ... (default 1)
  --out DIR          balance: the folder of the report (default ./balance)
  --jobs J           balance: runs at once (default: one per core)
  --start            begin a run as soon as the playing scene is up (window, --screenshot)
  --fullscreen       fill the screen rather than open a 1280x720 window (F11 or Alt+Enter switch
                     it on and off in the window)
  --antialias off|2|4
                     smooth the edges by multisampling with 2 or 4 samples a pixel, or not
                     (window, --screenshot, console; default: off on a software renderer such as
                     llvmpipe, 4 on a graphics chip)
  --at S             take the screenshot after S seconds of game time (default 3)
  --ads SETTINGS     set the simulated ad services: [TARGET.]KEY=VALUE pairs joined by commas,
                     e.g. fill=0.5,latency=2,rewarded.outcome=skipped. Targets: banner,
                     interstitial, rewarded (the ad network), video (the engine's video ads),
                     extra (the second network); without one a key sets every target that has it.
                     Keys: fill (0-1), latency (seconds), message (a load failure's text),
                     outcome (finished, skipped, failed), show (seconds on screen, or never),
                     supported (true, false: video only). May be given more than once.
  --reset-settings   restore every setting (volumes, steering, vibration, readout, anti-aliasing)
                     to its default first; the progress (diamonds, best, balls) is kept
  --dev              developer keys in the window: R clears every saved value (otherwise R
                     restarts the run; the console always has the developer keys)
  --record FILE      write a replay to FILE as the session ends (window, headless): the seed and
                     every frame's input
  --replay FILE      play the replay in FILE back (window, headless) with its seed and inputs; a
                     headless replay of a headless run ends with the same summary. A replay plays
                     only in the version that recorded it
  --check-display    say whether a window can open here (exit code 0), or why not (exit code 1)
  --version          print the version
  --help, -h         show this text

In the window: arrow keys or A/D tilt the ball, and so does the mouse while its button is held.
A gamepad steers with its left stick or its d-pad; A presses (as Enter does), B goes back (as
Escape does), and Start is the pause key. F11 or Alt+Enter switch full screen on and off.

Exit codes: 0 success, 1 failure while running, 2 bad command line.
)";
}

}  // namespace rollway
