#pragma once

#include <cstdio>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace rollway {

class GameHost;
class Session;

/// A console command failed; the message is answered as `error: MESSAGE`.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The automation console: one command per line, one answer per command (`ok` when there is
/// nothing else to say, `error: WHAT` for a bad command). It drives the real game on the engine it
/// is given, through its session: `step` and `seconds` advance the session, frame by frame. The
/// commands are listed in docs/console.md.
class Console {
 public:
  using Arguments = std::vector<std::string>;
  using Handler = std::function<std::string(const Arguments&)>;

  explicit Console(Session& session);

  /// Answers every line of `in` on `out`, each answer followed by a newline and flushed, until the
  /// input ends or `quit`. A line longer than 1 MiB is answered with an error and skipped, unread.
  /// False, with `lost` saying why, when an answer could not be written (the caller's end is gone,
  /// the disk is full): the console stops there.
  bool Serve(std::istream& in, std::FILE* out, std::string& lost);

  /// Runs one line and gives its answer (without a trailing newline); a blank line is an error too,
  /// so that every line sent gets exactly one answer.
  std::string Execute(std::string_view line);
  bool QuitRequested() const { return quit_; }

  /// Adds a command; `usage` is shown with argument errors ("step N [DT]").
  void AddCommand(std::string name, std::string usage, std::size_t minArguments, std::size_t maxArguments,
                  Handler handler);

  platform::Engine& GetEngine() { return engine_; }

 private:
  struct Command {
    std::string name;
    std::string usage;
    std::size_t minArguments;
    std::size_t maxArguments;
    Handler handler;
  };

  void AddCoreCommands();
  /// tilt, key, autopilot, pos, active, count, sounds (ConsoleWorldCommands.cpp).
  void AddWorldCommands();
  /// ads: the simulated ad services' settings, records and screen (ConsoleAdCommands.cpp).
  void AddAdCommands();
  /// screenshot, overlay (ConsoleRenderCommands.cpp).
  void AddRenderCommands();
  /// ui, tap, click, text: the retained UI's controls; focus-lost (ConsoleUiCommands.cpp).
  void AddUiCommands();
  /// place, vibrations (ConsolePlaceCommands.cpp).
  void AddPlaceCommands();
  /// settings, setting, settings-reset (ConsoleSettingsCommands.cpp).
  void AddSettingsCommands();
  /// An object by its path from a scene root, or `@Class` for the object of the first such component.
  platform::GameObject& ObjectAt(const std::string& path);

  Session& session_;
  GameHost& host_;
  platform::Engine& engine_;
  std::vector<Command> commands_;
  bool quit_ = false;
  int placed_ = 0;
};

/// A many-line answer: a line `lines N` of its own, then the N lines, then a line holding only `.`.
/// The opening line keeps a block from ever beginning like an error (`error: ...`) even when its
/// first line is a logged error; line breaks inside a line become spaces, so N always holds.
std::string BlockAnswer(const std::vector<std::string>& lines);

/// What was sent, as an error quotes it: whole up to 64 bytes, else its first 64 (never half a
/// character) and `...`, so that a huge line never comes back whole.
std::string Excerpt(std::string_view text);

/// Helpers for command handlers: each throws `CommandError` with a message naming the bad value.
float ParseFloatArgument(const std::string& text, std::string_view what);
int ParseIntArgument(const std::string& text, std::string_view what);

}  // namespace rollway
