// The rollway program: reads the command line and runs the mode it asks for.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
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

namespace {

/// Writes the session's recording where the command line asked; false, with a message, when it
/// cannot be written.
bool SaveRecording(rollway::Session& session, const rollway::CommandLine& line) {
  if (line.record.empty()) return true;
  std::string error;
  if (session.SaveRecording(line.record, error)) return true;
  std::fprintf(stderr, "rollway: %s\n", error.c_str());
  return false;
}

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
      std::fputs(rollway::CommandLine::HelpText().c_str(), stdout);
      return 0;
    case Mode::Version:
      std::printf("rollway %s\n", rollway::kVersion);
      return 0;
    case Mode::CheckDisplay:
      return rollway::WindowRun::CheckDisplay();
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
      return rollway::BalanceRun::Play(balance, self);
    }
    default:
      break;
  }

  std::unique_ptr<rollway::Session> session = rollway::SessionFactory::FromCommandLine(line, error);
  if (!session) {
    std::fprintf(stderr, "rollway: %s\n", error.c_str());
    return 1;
  }
  switch (line.mode) {
    case Mode::Window: {
      const int code = rollway::WindowRun::Play(*session, line);
      rollway::GlobalValue::SyncToDisk();
      // A session that never opened has nothing worth keeping.
      if (code != 0) return code;
      return SaveRecording(*session, line) ? 0 : 1;
    }
    case Mode::Screenshot:
      return rollway::WindowRun::Screenshot(*session, line);
    case Mode::Headless: {
      const rollway::RunStats::Summary summary = rollway::HeadlessRun::Play(*session);
      rollway::GlobalValue::SyncToDisk();
      if (!SaveRecording(*session, line)) return 1;
      std::fputs(rollway::RunStats::Format(summary).c_str(), stdout);
      // Out before the game is torn down, so nothing that goes wrong in the teardown can lose it.
      std::fflush(stdout);
      return 0;
    }
    default: {
      rollway::Console console(*session);
      const int code = console.Serve(std::cin, stdout);
      rollway::GlobalValue::SyncToDisk();
      return code;
    }
  }
}
