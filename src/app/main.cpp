// The rollway program: reads the command line and runs the mode it asks for.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/BalanceRun.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/HeadlessRun.h"
#include "app/Product.h"
#include "app/Session.h"
#include "app/SessionFactory.h"
#include "app/Version.h"  // generated
#include "app/WindowRun.h"
#include "game/GlobalValue.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/storage/Preferences.h"

namespace {

/// Standard output counts as written only once it has been flushed and closed without an error:
/// a summary lost to a full disk or a closed pipe is a failure, said once on standard error.
class Output {
 public:
  /// Writes `text` and flushes it; false (with the message said) when it could not be written.
  static bool Print(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
      return true;
    return Lost(std::strerror(errno));
  }
  /// Flushes and closes standard output; nothing may print to it after this.
  static bool Close() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) return Lost(std::strerror(errno));
    errno = 0;
    return std::fclose(stdout) == 0 || Lost(std::strerror(errno));
  }
  /// The exit code once the output is closed: `code`, or 1 when what was printed was lost.
  static int Finish(int code) { return Close() || code != 0 ? code : 1; }
  /// Says, the first time only, that what was printed was lost, and why.
  static bool Lost(const std::string& why) {
    if (!said_) {
      said_ = true;
      std::fprintf(stderr, "rollway: standard output could not be written: %s\n", why.c_str());
    }
    return false;
  }

 private:
  static inline bool said_ = false;
};

/// Writes the session's recording where the command line asked; false, with a message, when it
/// cannot be written.
bool SaveRecording(rollway::Session& session, const rollway::CommandLine& line) {
  if (line.record.empty()) return true;
  std::string error;
  if (session.SaveRecording(line.record, error)) return true;
  std::fprintf(stderr, "rollway: %s\n", error.c_str());
  return false;
}

int Play(rollway::Session& session, const rollway::CommandLine& line);

}  // namespace

int main(int argc, char** argv) {
  // Installed, the assets are in share/ beside bin/ (cmake --install puts them there).
  platform::Assets::AddFolderBesideProgram(std::filesystem::path("..") / "share" /
                                           rollway::Product::kDataFolder / "assets");
  using Mode = rollway::CommandLine::Mode;
  std::string error;
  const rollway::CommandLine line = rollway::CommandLine::Parse({argv + 1, argv + argc}, error);
  if (!error.empty()) {
    std::fprintf(stderr, "rollway: %s (see rollway --help)\n", error.c_str());
    return 2;
  }
  switch (line.mode) {
    case Mode::Help:
      return Output::Finish(Output::Print(rollway::CommandLine::HelpText()) ? 0 : 1);
    case Mode::Version:
      return Output::Finish(Output::Print(std::string("rollway ") + rollway::kVersion + "\n") ? 0 : 1);
    case Mode::CheckDisplay:
      return Output::Finish(rollway::WindowRun::CheckDisplay());
    case Mode::Balance: {
      // The runs are this same program, found through the process itself (not the search path).
      std::error_code unknown;
      std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
      if (unknown) self = argv[0];
      rollway::BalanceRun::Options balance;
      balance.runs = line.runs;
      balance.seconds = line.seconds;
      balance.seedFrom = line.seedFrom;
      balance.out = line.out;
      balance.jobs = line.jobs;
      return Output::Finish(rollway::BalanceRun::Play(balance, self));
    }
    default:
      break;
  }

  std::unique_ptr<rollway::Session> session = rollway::SessionFactory::FromCommandLine(line, error);
  if (!session) {
    std::fprintf(stderr, "rollway: %s\n", error.c_str());
    return 1;
  }
  const int code = Play(*session, line);
  // The game is torn down before the output is closed: nothing of it prints there any more.
  session.reset();
  return Output::Finish(code);
}

namespace {

int Play(rollway::Session& session, const rollway::CommandLine& line) {
  using Mode = rollway::CommandLine::Mode;
  switch (line.mode) {
    case Mode::Window: {
      // A player in a second window would play runs that are thrown away: the first has the folder.
      if (const platform::Preferences* store = session.GetEngine().GetPreferences();
          store != nullptr && store->SavingState() == platform::Preferences::Saving::InUse) {
        std::fprintf(stderr, "rollway: the game is already running with the data folder %s\n",
                     store->File().parent_path().string().c_str());
        return 1;
      }
      const int code = rollway::WindowRun::Play(session, line);
      rollway::GlobalValue::SyncToDisk();
      // A session that never opened has nothing worth keeping.
      if (code != 0) return code;
      return SaveRecording(session, line) ? 0 : 1;
    }
    case Mode::Screenshot:
      return rollway::WindowRun::Screenshot(session, line);
    case Mode::Headless: {
      const rollway::RunStats::Summary summary = rollway::HeadlessRun::Play(session);
      rollway::GlobalValue::SyncToDisk();
      if (!SaveRecording(session, line)) return 1;
      // Out before the game is torn down, so nothing that goes wrong in the teardown can lose it.
      return Output::Print(rollway::RunStats::Format(summary)) ? 0 : 1;
    }
    default: {
      rollway::Console console(session);
      std::string lost;
      const bool answered = console.Serve(std::cin, stdout, lost);
      rollway::GlobalValue::SyncToDisk();
      return answered || Output::Lost(lost) ? 0 : 1;
    }
  }
}

}  // namespace
