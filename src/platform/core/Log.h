#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// The debug log: every line goes to standard error (unless echo is off) and into a capture buffer
/// that the console's `log` command and tests read. Safe to call from any thread.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  /// The lines written since the previous call, oldest first; the buffer is emptied.
  static std::vector<LogLine> TakeLines();
  /// Drops the captured lines without reading them.
  static void ClearCaptured();
  /// Whether lines are also written to standard error (on by default).
  static void SetEcho(bool echo);
};

}  // namespace platform
