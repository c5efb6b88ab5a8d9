#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// The capture keeps at most this many lines, so a long headless run that nobody reads cannot grow
// without bound; the oldest lines go first.
constexpr std::size_t kMaxCapturedLines = 10000;

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> captured;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.echo) {
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Info ? "info" : "error",
                 static_cast<int>(text.size()), text.data());
  }
  if (state.captured.size() >= kMaxCapturedLines) {
    state.captured.erase(state.captured.begin(), state.captured.begin() + kMaxCapturedLines / 10);
  }
  state.captured.push_back({level, std::string(text)});
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::TakeLines() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::vector<LogLine> lines;
  lines.swap(state.captured);
  return lines;
}

void Log::ClearCaptured() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captured.clear();
}

void Log::SetEcho(bool echo) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

}  // namespace platform
