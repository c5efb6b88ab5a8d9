// libFuzzer target: the automation console's parser and executor, fed whole command streams.
//
// Each input is a stream of console lines, run against a fresh game (a new engine, store and ad
// services), so a finding replays from its file alone. What counts as a finding: a crash, a
// sanitizer report, an input that never ends (libFuzzer's -timeout), or an answer that breaks the
// console's promise of one line per command. Built by scripts/fuzz with clang.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/Console.h"
#include "app/Session.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

// A store of the fuzzer's own, emptied before every input.
const fs::path& DataDirectory() {
  static const fs::path directory = [] {
    std::string pattern = (fs::temp_directory_path() / "rollway-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(DataDirectory(), ignored);
    });
    return fs::path(pattern);
  }();
  return directory;
}

void EmptyDataDirectory() {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(DataDirectory(), ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

// Lines the fuzzer does not run. `screenshot FILE` writes wherever its input says: not a thing to
// let a fuzzer do on this machine. And one input plays at most 20 s of frames in all: `step` and
// `seconds` up to the console's own limits (a day of game time) are allowed work, which would only
// be reported as a hang under the sanitizers; the limits themselves are tested with the console.
class LineFilter {
 public:
  bool Skipped(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string command;
    std::string count;
    words >> command >> count;
    if (command == "screenshot") return true;
    double frames = 0;
    if (command == "step") frames = std::strtod(count.c_str(), nullptr);
    if (command == "seconds") frames = std::strtod(count.c_str(), nullptr) * 60;
    if (!(frames <= kMostFrames - frames_)) return true;  // also NaN
    frames_ += frames > 0 ? frames : 0;
    return false;
  }

 private:
  static constexpr double kMostFrames = 20 * 60;
  double frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEcho(false);
  (void)DataDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EmptyDataDirectory();
  platform::Log::ClearCaptured();
  // A session as the console mode opens one: no scene until the input loads one.
  rollway::Session::Options options;
  options.dataDirectory = DataDirectory();
  options.seed = 1;
  std::string error;
  const std::unique_ptr<rollway::Session> session = rollway::Session::Create(options, error);
  if (!session) {
    std::fprintf(stderr, "console_fuzz: no session: %s\n", error.c_str());
    std::abort();
  }
  rollway::Console console(*session);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  LineFilter filter;
  std::size_t at = 0;
  while (at <= input.size() && !console.QuitRequested()) {
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(at, end - at);
    at = end + 1;
    if (filter.Skipped(line)) continue;
    const std::string answer = console.Execute(line);
    // One command, one line: a newline inside an answer is only for the documented many-line
    // answers, which end with a line holding only ".".
    if (answer.find('\n') != std::string::npos && !answer.ends_with("\n.")) {
      std::fprintf(stderr, "a many-line answer without its closing \".\": %s\n", answer.c_str());
      std::abort();
    }
  }
  platform::Log::ClearCaptured();
  return 0;
}
