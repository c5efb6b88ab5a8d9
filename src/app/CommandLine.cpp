#include "app/CommandLine.h"

#include <charconv>

#include <fmt/format.h>

namespace rollway {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error) {
  CommandLine line;
  error.clear();
  bool modeGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
        error = fmt::format("{} needs a value", flag);
        return nullptr;
      }
      return &arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
      line.mode = Mode::Help;
      return line;
    } else if (argument == "--data-dir") {
      const std::string* dir = value("--data-dir");
      if (dir == nullptr) return line;
      if (dir->empty()) {
        error = "--data-dir needs a directory";
        return line;
      }
      line.dataDirectory = *dir;
    } else if (argument == "--seed") {
      const std::string* text = value("--seed");
      if (text == nullptr) return line;
      std::uint64_t seed = 0;
      auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), seed);
      if (failure != std::errc() || end != text->data() + text->size()) {
        error = fmt::format("--seed needs a whole number from 0 to 18446744073709551615, got \"{}\"", *text);
        return line;
      }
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
      double seconds = 0;
      auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), seconds);
      if (failure != std::errc() || end != text->data() + text->size() || !(seconds > 0) || seconds > 86400) {
        error = fmt::format("--seconds needs a number of seconds above 0 and up to 86400, got \"{}\"", *text);
        return line;
      }
      line.seconds = seconds;
    } else if (!argument.starts_with("-") && !modeGiven) {
      if (argument == "console") {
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
  return line;
}

std::string CommandLine::HelpText() {
  return R"(Usage: rollway [MODE] [FLAGS]

Tilt to steer a ball down an endless path in the sky.

Modes:
  console            the automation console: one command per line on standard input, one answer
                     per line on standard output (see docs/console.md)
  --headless         play one run without a display and print a summary, one `key: value` a line
                     (end, distance, gates, pieces-created, pieces-alive-max, frames, game-seconds,
                     wall-seconds)

Flags:
  --data-dir DIR     keep the saved progress in DIR (default: $XDG_DATA_HOME/rollway, or
                     ~/.local/share/rollway)
  --seed N           seed the random source, so a run replays exactly (default: from the clock)
  --autopilot        let the built-in autopilot steer (headless run; `autopilot on` in the console)
  --seconds S        end a headless run after S seconds of game time (default 120)
  --help, -h         show this text

Exit codes: 0 success, 1 failure while running, 2 bad command line.
)";
}

}  // namespace rollway
