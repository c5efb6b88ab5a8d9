/*
 * Turns the program's arguments into a CommandLine and builds the help text, both from a single
 * table with one row per accepted word. Parsing walks the arguments once, finds the row for each
 * and lets the row's reader check and store the value. Whether a flag suits the mode, and whether
 * it may stand beside --replay, is checked only after the walk, so flags may come before the word
 * that names the mode. The first problem found ends parsing with a message in the caller's error
 * string.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/ads/AdSimulationSettings.h"
#include "platform/core/NumberText.h"

namespace rollway {
namespace {

using Mode = CommandLine::Mode;

// One bit per mode, taken from its position in the enum: Window is 1, Balance is 1 << 4 = 16.
// Help, Version and CheckDisplay are left out of kEveryMode, because Parse returns on them before
// it tests these masks.
constexpr unsigned Bit(Mode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr unsigned kWindow = Bit(Mode::Window);
constexpr unsigned kConsole = Bit(Mode::Console);
constexpr unsigned kHeadless = Bit(Mode::Headless);
constexpr unsigned kScreenshot = Bit(Mode::Screenshot);
constexpr unsigned kBalance = Bit(Mode::Balance);
constexpr unsigned kEveryMode = kWindow | kConsole | kHeadless | kScreenshot | kBalance;

/// A flag as given: its name, and its value when it takes one.
struct Given {
  // The text is a reference into the caller's arguments, so a reader copies what it wants to keep.
  std::string_view flag;
  const std::string& text;
};
/// Reads a flag into the line; false, with `error` set, when its value does not do.
using Reader = bool (*)(CommandLine& line, const Given& given, std::string& error);

/// One row per word the command line takes.
struct Flag {
  enum class Kind {
    Setting,   // a flag that sets something for the mode
    ModeFlag,  // a flag that names the mode (--headless, --screenshot FILE)
    Word,      // a word that names the mode (console, balance)
    Answer,    // a flag whose mode only answers (--help): nothing after it is read
  };
  // Decides which checks Parse applies to the row and which half of the help lists it.
  Kind kind;
  const char* name;
  /// What the help calls its value, or null for a flag that takes none.
  const char* value;
  /// A value that must not be empty says what it is ("a directory"), else null.
  const char* needs;
  /// The modes that take it, and what the program says when it is given to another (`{}` is the flag).
  unsigned modes;
  // May be null only in a row that cannot be refused: one that takes every mode, or one that names
  // the mode itself. Parse uses it as a format pattern without testing it, so a setting limited to
  // some modes needs a text here.
  const char* refusal;
  /// A replay has its own (its seed, its progress...): refused beside --replay.
  bool replayHasIt;
  // Null when there is nothing to store besides the mode; Parse then skips the call.
  Reader read;
  /// The help's lines, already broken.
  const char* help;
  /// For a mode: the mode; for an answer, the answer.
  Mode mode = Mode::Window;
};

template <class T>
bool ReadNumber(const Given& given, T& target, std::string& error) {
  // The target's type decides what is accepted, and the target is written only on success, so a
  // failed read leaves the default in place.
  const auto number = platform::ParseNumber<T>(given.text);
  if (!number) {
    error = number.Message(given.flag, given.text);
    return false;
  }
  target = number.value;
  return true;
}

/// A whole number of runs, or of runs at once.
bool ReadCount(const Given& given, int& target, std::string& error) {
  int count = 0;
  if (!ReadNumber(given, count, error)) return false;
  // Zero is refused, so a `jobs` of 0 (one run per core) comes only from leaving --jobs out.
  if (count < 1 || count > 100000) {
    error = fmt::format("{} needs a whole number from 1 to 100000, got \"{}\"", given.flag, given.text);
    return false;
  }
  target = count;
  return true;
}

// Patterns shared by several rows; Parse puts the flag's name in the braces when it refuses.
constexpr const char* kOnlyBalance = "{} works only with balance";
constexpr const char* kWindowOrHeadless = "{} works only in the window or with --headless";

// The rows are filled by position, so their values must follow the order of Flag's members; a row
// that leaves out the last one gets Mode::Window, which Parse ignores for a setting. The order of
// the rows is also the order in which the help prints them.
const Flag kFlags[] = {
    {Flag::Kind::ModeFlag, "--screenshot", "FILE", "a file name", kScreenshot, nullptr, false,
     [](CommandLine& line, const Given& given, std::string&) {
       line.screenshot = given.text;
       return true;
     },
     "render off-screen, with no display, and write the frame to FILE as a PNG", Mode::Screenshot},
    {Flag::Kind::Word, "console", nullptr, nullptr, kConsole, nullptr, false, nullptr,
     "the automation console: one command per line on standard input, one answer\n"
     "per line on standard output (see docs/console.md)",
     Mode::Console},
    {Flag::Kind::ModeFlag, "--headless", nullptr, nullptr, kHeadless, nullptr, false, nullptr,
     "play one run without a display, begun as a tap on Play begins it, and print\n"
     "a summary, one `key: value` a line (end, distance, gates, pieces-created,\n"
     "pieces-alive-max, diamonds, level, obstacle-hits, shield-saves, falls,\n"
     "ended-by, end-cause, wave-starts, encounters, frames, game-seconds,\n"
     "ad-seconds, wall-seconds)",
     Mode::Headless},
    {Flag::Kind::Word, "balance", nullptr, nullptr, kBalance, nullptr, false, nullptr,
     "play many headless autopilot runs side by side (one program each, a core\n"
     "each) and write runs.csv, report.md and three charts drawn by gnuplot into a\n"
     "folder; prints the report's path at the end",
     Mode::Balance},

    {Flag::Kind::Setting, "--data-dir", "DIR", "a directory", kEveryMode, nullptr, true,
     [](CommandLine& line, const Given& given, std::string&) {
       line.dataDirectory = given.text;
       return true;
     },
     "keep the saved progress in DIR (default: $XDG_DATA_HOME/rollway, or\n~/.local/share/rollway)"},
    {Flag::Kind::Setting, "--seed", "N", nullptr, kEveryMode, nullptr, true,
     [](CommandLine& line, const Given& given, std::string& error) {
       // Read into a local first, so the optional is filled only by a good number and a given seed
       // of 0 stays distinct from no seed.
       std::uint64_t seed = 0;
       if (!ReadNumber(given, seed, error)) return false;
       line.seed = seed;
       return true;
     },
     "seed the random source, so a run replays exactly (default: from the clock)"},
    {Flag::Kind::Setting, "--autopilot", nullptr, nullptr, kEveryMode & ~kBalance,
     "balance always plays with the autopilot: {} is not needed", true,
     [](CommandLine& line, const Given&, std::string&) {
       line.autopilot = true;
       return true;
     },
     "let the built-in autopilot steer (window, --screenshot, headless run;\n`autopilot on` in the console)"},
    {Flag::Kind::Setting, "--seconds", "S", nullptr, kEveryMode, nullptr, true,
     [](CommandLine& line, const Given& given, std::string& error) {
       double seconds = 0;
       if (!ReadNumber(given, seconds, error)) return false;
       // Written as "not above 0" so that a NaN, which fails every comparison, would be refused
       // too. Exactly 86400, one day, is accepted.
       if (!(seconds > 0) || seconds > 86400) {
         error = fmt::format("--seconds needs a number of seconds above 0 and up to 86400, got \"{}\"",
                             given.text);
         return false;
       }
       line.seconds = seconds;
       return true;
     },
     "end a headless run (each balance run) after S seconds of game time (default 120)"},
    {Flag::Kind::Setting, "--runs", "N", nullptr, kBalance, kOnlyBalance, false,
     [](CommandLine& line, const Given& given, std::string& error) {
       return ReadCount(given, line.runs, error);
     },
     "balance: how many runs (default 100)"},
    {Flag::Kind::Setting, "--seed-from", "K", nullptr, kBalance, kOnlyBalance, false,
     [](CommandLine& line, const Given& given, std::string& error) {
       // No range check beyond the type's own: any 64-bit unsigned number will do, 0 included.
       return ReadNumber(given, line.seedFrom, error);
     },
     "balance: the runs' seeds are K, K+1, ... (default 1)"},
    {Flag::Kind::Setting, "--out", "DIR", "a directory", kBalance, kOnlyBalance, false,
     [](CommandLine& line, const Given& given, std::string&) {
       line.out = given.text;
       return true;
     },
     "balance: the folder of the report (default ./balance)"},
    {Flag::Kind::Setting, "--jobs", "J", nullptr, kBalance, kOnlyBalance, false,
     [](CommandLine& line, const Given& given, std::string& error) {
       return ReadCount(given, line.jobs, error);
     },
     "balance: runs at once (default: one per core)"},
    {Flag::Kind::Setting, "--start", nullptr, nullptr, kWindow | kScreenshot,
     "{} works only in the window or with --screenshot", true,
     [](CommandLine& line, const Given&, std::string&) {
       line.start = true;
       return true;
     },
     "begin a run as soon as the playing scene is up (window, --screenshot)"},
    {Flag::Kind::Setting, "--fullscreen", nullptr, nullptr, kWindow, "{} works only in the window", false,
     [](CommandLine& line, const Given&, std::string&) {
       line.fullScreen = true;
       return true;
     },
     "fill the screen rather than open a 1280x720 window (F11 or Alt+Enter switch\nit on and off in the "
     "window)"},
    {Flag::Kind::Setting, "--antialias", "off|2|4", nullptr, kEveryMode & ~kHeadless,
     "{} works only where something is drawn (window, --screenshot, console)", false,
     [](CommandLine& line, const Given& given, std::string& error) {
       line.antialias = platform::ParseAntialiasing(given.text);
       // An empty optional means the text was not one of the accepted forms, so the same value
       // serves as the result and as the test for failure.
       if (!line.antialias) error = fmt::format("--antialias needs off, 2 or 4, got \"{}\"", given.text);
       return line.antialias.has_value();
     },
     "smooth the edges by multisampling with 2 or 4 samples a pixel, or not\n"
     "(window, --screenshot, console; default: off on a software renderer such as\n"
     "llvmpipe, 4 on a graphics chip)"},
    {Flag::Kind::Setting, "--at", "S", nullptr, kScreenshot, "{} works only with --screenshot", false,
     [](CommandLine& line, const Given& given, std::string& error) {
       double at = 0;
       if (!ReadNumber(given, at, error)) return false;
       // Unlike --seconds, 0 is accepted here; the upper bound is one hour.
       if (at < 0 || at > 3600) {
         error = fmt::format("--at needs a number of seconds from 0 to 3600, got \"{}\"", given.text);
         return false;
       }
       line.at = at;
       return true;
     },
     "take the screenshot after S seconds of game time (default 3)"},
    {Flag::Kind::Setting, "--ads", "SETTINGS", nullptr, kEveryMode, nullptr, false,
     [](CommandLine& line, const Given& given, std::string& error) {
       // A scratch object that only tests the text; it is dropped afterwards, and the line keeps
       // the text itself.
       platform::AdSimulationSettings check;
       if (std::string problem; !check.Apply(given.text, problem)) {
         error = "--ads: " + problem;
         return false;
       }
       // Repeated flags are joined in the order given: `--ads fill=0.5 --ads latency=2` leaves
       // "fill=0.5,latency=2". The first one gets no leading comma.
       line.adSettings += (line.adSettings.empty() ? "" : ",") + given.text;
       return true;
     },
     "set the simulated ad services: [TARGET.]KEY=VALUE pairs joined by commas,\n"
     "e.g. fill=0.5,latency=2,rewarded.outcome=skipped. Targets: banner,\n"
     "interstitial, rewarded (the ad network), video (the engine's video ads),\n"
     "extra (the second network); without one a key sets every target that has it.\n"
     "Keys: fill (0-1), latency (seconds), message (a load failure's text),\n"
     "outcome (finished, skipped, failed), show (seconds on screen, or never),\n"
     "supported (true, false: video only). May be given more than once."},
    {Flag::Kind::Setting, "--reset-settings", nullptr, nullptr, kEveryMode, nullptr, false,
     [](CommandLine& line, const Given&, std::string&) {
       line.resetSettings = true;
       return true;
     },
     "restore every setting (volumes, steering, vibration, readout, anti-aliasing)\n"
     "to its default first; the progress (diamonds, best, balls) is kept"},
    {Flag::Kind::Setting, "--dev", nullptr, nullptr, kEveryMode, nullptr, false,
     [](CommandLine& line, const Given&, std::string&) {
       line.dev = true;
       return true;
     },
     "developer keys in the window: R clears every saved value (otherwise R\n"
     "restarts the run; the console always has the developer keys)"},
    {Flag::Kind::Setting, "--record", "FILE", "a file name", kWindow | kHeadless, kWindowOrHeadless, false,
     [](CommandLine& line, const Given& given, std::string&) {
       line.record = given.text;
       return true;
     },
     "write a replay to FILE as the session ends (window, headless): the seed and\nevery frame's input"},
    {Flag::Kind::Setting, "--replay", "FILE", "a file name", kWindow | kHeadless, kWindowOrHeadless, false,
     [](CommandLine& line, const Given& given, std::string&) {
       // The row refuses an empty name, so Parse can take a non-empty path to mean that --replay
       // was given.
       line.replay = given.text;
       return true;
     },
     "play the replay in FILE back (window, headless) with its seed and inputs; a\n"
     "headless replay of a headless run ends with the same summary. A replay plays\n"
     "only in the version that recorded it"},
    {Flag::Kind::Answer, "--check-display", nullptr, nullptr, kEveryMode, nullptr, false, nullptr,
     "say whether a window can open here (exit code 0), or why not (exit code 1)", Mode::CheckDisplay},
    {Flag::Kind::Answer, "--version", nullptr, nullptr, kEveryMode, nullptr, false, nullptr,
     "print the version", Mode::Version},
    {Flag::Kind::Answer, "--help", nullptr, nullptr, kEveryMode, nullptr, false, nullptr, "show this text",
     Mode::Help},
};

const Flag* FindFlag(std::string_view argument) {
  // The short spelling is swapped for the long one before the search, so the table needs only one
  // help row.
  if (argument == "-h") argument = "--help";
  for (const Flag& flag : kFlags) {
    // Compares the characters, not the pointers, since one side is a string_view. The match is
    // exact: abbreviations and the `--flag=value` form are not found.
    if (flag.name == argument) return &flag;
  }
  return nullptr;
}

/// "--help, -h" for the one flag with a short spelling.
std::string HelpLabel(const Flag& flag) {
  std::string label = flag.name;
  if (label == "--help") label += ", -h";
  if (flag.value != nullptr) label += fmt::format(" {}", flag.value);
  return label;
}

/// The flag's help: the label, its first line beside it (or under it, when the label is long), the
/// others under that.
void AppendHelp(std::string& text, const std::string& label, std::string_view help) {
  // The help column, counting the two spaces before the label.
  constexpr std::size_t kColumn = 21;
  text += "  " + label;
  // The 4 is the indent of two plus a gap of at least two. "--screenshot FILE" has 17 characters,
  // and 17 + 4 = 21 just fits with two spaces after it; "--antialias off|2|4" has 19, so its help
  // starts on the next line. The test also keeps the unsigned subtraction below from wrapping
  // round.
  if (label.size() + 4 > kColumn) {
    text += "\n" + std::string(kColumn, ' ');
  } else {
    text += std::string(kColumn - 2 - label.size(), ' ');
  }
  // Each pass writes one line of help and its newline; the pass that finds no further newline is
  // the last, so the text ends with exactly one.
  for (std::size_t start = 0;;) {
    const std::size_t end = help.find('\n', start);
    text += help.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    text += '\n';
    if (end == std::string_view::npos) break;
    text += std::string(kColumn, ' ');
    start = end + 1;
  }
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error) {
  CommandLine line;
  // Cleared first, so an empty error after the call means success. After an error the returned
  // line is only partly filled and should not be acted on.
  error.clear();
  // Kept apart from line.mode, whose default, Window, looks the same whether or not a mode was
  // named.
  bool modeGiven = false;
  std::vector<const Flag*> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const Flag* flag = FindFlag(argument);
    // A word names a mode only where none has been named yet, and only a word the table has.
    if (flag != nullptr && flag->kind == Flag::Kind::Word && modeGiven) flag = nullptr;
    if (flag == nullptr) {
      // A bare word before any mode is reported as a mode, so `play` gives unknown mode "play".
      // After a mode, or with a leading dash, it is an argument: `console balance` gives unknown
      // argument "balance".
      error = !argument.starts_with("-") && !modeGiven ? fmt::format("unknown mode \"{}\"", argument)
                                                       : fmt::format("unknown argument \"{}\"", argument);
      return line;
    }
    // Returns before the checks after the loop, so `--runs 5 --help` shows the help although
    // --runs needs balance. A bad argument ahead of the answer flag is still reported first.
    if (flag->kind == Flag::Kind::Answer) {
      line.mode = flag->mode;
      return line;
    }
    // Naming the same mode again is allowed: `--headless --headless` passes, while `console
    // --headless` stops here.
    if (flag->kind == Flag::Kind::ModeFlag && modeGiven && line.mode != flag->mode) {
      error = fmt::format("{} cannot be combined with another mode", flag->name);
      return line;
    }
    // Gives the reference in Given something to bind to when the flag takes no value.
    static const std::string kNoValue;
    const std::string* text = &kNoValue;
    if (flag->value != nullptr) {
      // Only a double dash marks the next argument as another flag. In `--at -5` the -5 is taken
      // as the value, and the reader then refuses it with its range message.
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
        error = fmt::format("{} needs a value", flag->name);
        return line;
      }
      // Steps past the value, so the loop does not read it as an argument of its own.
      text = &arguments[++i];
      if (flag->needs != nullptr && text->empty()) {
        error = fmt::format("{} needs {}", flag->name, flag->needs);
        return line;
      }
    }
    // The value is judged before the mode: `--runs 0` without balance reports the range, not the
    // missing mode.
    if (flag->read != nullptr && !flag->read(line, Given{flag->name, *text}, error)) return line;
    if (flag->kind != Flag::Kind::Setting) {
      line.mode = flag->mode;
      modeGiven = true;
    }
    given.push_back(flag);
  }
  // Once the mode is known: each flag given must be one it takes, first to last.
  for (const Flag* flag : given) {
    // Runs for the default mode as well, so `--runs 5` alone is refused in the window, while
    // `--runs 5 balance` passes because the mode is known by now.
    if ((flag->modes & Bit(line.mode)) == 0) {
      error = fmt::vformat(flag->refusal, fmt::make_format_args(flag->name));
      return line;
    }
  }
  if (!line.replay.empty()) {
    // Looks at the flags given rather than at the values in the line, because `--seconds 120`
    // would leave the same value as the default. The message names these flags by hand, so it must
    // change along with the rows that set replayHasIt.
    if (std::any_of(given.begin(), given.end(), [](const Flag* flag) { return flag->replayHasIt; })) {
      error =
          "--replay plays the recorded run as it was, from the progress it started with: it takes no --seed, "
          "--autopilot, --start, --seconds or --data-dir";
    } else if (!line.record.empty()) {
      error = "--record and --replay cannot be combined";
    }
  }
  return line;
}

std::string CommandLine::HelpText() {
  std::string text = R"(Usage: rollway [MODE] [FLAGS]

Tilt to steer a ball down an endless path in the sky.

Modes:
)";
  // Written by hand, because the window mode has no word and so no row in the table.
  AppendHelp(text, "(none)", "open the window (a display is needed): the boot scene, then the playing scene");
  // The table is walked twice, first for the rows that name a mode and then for the rest, so a new
  // row appears in the right section wherever it stands.
  for (const Flag& flag : kFlags) {
    if (flag.kind == Flag::Kind::ModeFlag || flag.kind == Flag::Kind::Word)
      AppendHelp(text, HelpLabel(flag), flag.help);
  }
  text += "\nFlags:\n";
  for (const Flag& flag : kFlags) {
    if (flag.kind == Flag::Kind::Setting || flag.kind == Flag::Kind::Answer)
      AppendHelp(text, HelpLabel(flag), flag.help);
  }
  text += R"(
In the window: arrow keys or A/D tilt the ball, and so does the mouse while its button is held.
A gamepad steers with its left stick or its d-pad; A presses (as Enter does), B goes back (as
Escape does), and Start is the pause key. F11 or Alt+Enter switch full screen on and off.

Exit codes: 0 success, 1 failure while running, 2 bad command line.
)";
  return text;
}

}  // namespace rollway
