// The rollway program: reads the command line and runs the mode it asks for.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/BalanceRun.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/HeadlessRun.h"
#include "app/Product.h"
#include "app/ReplayFile.h"
#include "app/Version.h"  // generated
#include "app/WindowRun.h"
#include "ball/Autopilot.h"
#include "game/DevMode.h"
#include "game/GlobalValue.h"
#include "game/Settings.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Assets.h"
#include "platform/core/ScratchFolder.h"
#include "platform/input/InputRecording.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Preferences.h"

namespace {

int RunConsole(rollway::GameHost& host) {
  rollway::Console console(host);
  std::string line;
  while (!console.QuitRequested() && std::getline(std::cin, line)) {
    const std::string answer = console.Execute(line);
    if (answer.empty()) continue;
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  rollway::GlobalValue::SyncToDisk();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Installed, the assets are in share/ beside bin/ (cmake --install puts them there).
  platform::Assets::AddFolderBesideProgram(std::filesystem::path("..") / "share" /
                                           rollway::Product::kDataFolder / "assets");
  std::string error;
  const rollway::CommandLine line = rollway::CommandLine::Parse({argv + 1, argv + argc}, error);
  if (!error.empty()) {
    std::fprintf(stderr, "rollway: %s (see rollway --help)\n", error.c_str());
    return 2;
  }
  if (line.mode == rollway::CommandLine::Mode::Help) {
    std::fputs(rollway::CommandLine::HelpText().c_str(), stdout);
    return 0;
  }
  if (line.mode == rollway::CommandLine::Mode::Balance) {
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
  if (line.mode == rollway::CommandLine::Mode::Version) {
    std::printf("rollway %s\n", rollway::kVersion);
    return 0;
  }
  if (line.mode == rollway::CommandLine::Mode::CheckDisplay) return rollway::WindowRun::CheckDisplay();

  // A replay is read, and a recording's file checked, before anything is played.
  std::optional<platform::InputRecording> replay;
  std::optional<platform::ScratchFolder> replayStore;
  if (!line.replay.empty()) {
    replay = rollway::ReplayFile::Load(line.replay, error);
    if (!replay) {
      std::fprintf(stderr, "rollway: %s\n", error.c_str());
      return 1;
    }
  }
  if (!line.record.empty() && !platform::Image::CheckTarget(line.record, error)) {
    std::fprintf(stderr, "rollway: %s\n", error.c_str());
    return 1;
  }

  rollway::GameHost::Options options;
  options.dataDirectory = line.dataDirectory.empty()
                              ? platform::Preferences::DefaultDirectory(rollway::Product::kDataFolder)
                              : line.dataDirectory;
  options.seed = line.seed ? *line.seed : std::random_device{}();
  if (replay) {
    // The replayed run starts from the progress the recorded one started from, in a store of its
    // own: it neither reads nor changes the player's.
    replayStore.emplace();
    if (replayStore->Path().empty()) {
      std::fputs("rollway: no temporary folder for the replay's store\n", stderr);
      return 1;
    }
    options.dataDirectory = replayStore->Path();
    options.seed = rollway::ReplayFile::Seed(*replay);
  }
  options.realTime = line.mode == rollway::CommandLine::Mode::Window;
  rollway::GameHost host(options);
  if (!line.adSettings.empty()) {
    // Checked as the command line was read, so this cannot fail.
    std::string unused;
    host.GetAds().Settings().Apply(line.adSettings, unused);
  }
  rollway::DevMode::enabled = line.dev;
  if (line.resetSettings) {
    platform::Preferences* store = host.GetEngine().GetPreferences();
    if (store == nullptr || !rollway::Settings::ResetAll(*store)) {
      std::fputs("rollway: the settings could not be reset\n", stderr);
      return 1;
    }
    // As the settings panel does: the player asked for it, so it is on the disk before play.
    rollway::GlobalValue::SyncToDisk();
  }
  if (line.antialias) host.GetRenderSettings().SetAntialiasing(line.antialias);
  platform::Preferences* store = host.GetEngine().GetPreferences();
  if (replay && store != nullptr) rollway::ReplayFile::RestoreStore(*replay, *store);
  std::optional<platform::InputRecording> recording;
  if (!line.record.empty()) {
    recording = rollway::ReplayFile::Begin(options.seed, line.mode == rollway::CommandLine::Mode::Window
                                                             ? rollway::ReplayFile::kOpensAtBoot
                                                             : rollway::ReplayFile::kOpensAtPlaying);
    if (store != nullptr) rollway::ReplayFile::KeepStore(*store, *recording);
  }
  const auto saveRecording = [&]() -> bool {
    if (!recording) return true;
    if (!recording->Save(line.record, error)) {
      std::fprintf(stderr, "rollway: %s\n", error.c_str());
      return false;
    }
    return true;
  };
  if (line.mode == rollway::CommandLine::Mode::Window) {
    const int code =
        rollway::WindowRun::Play(host, line, recording ? &*recording : nullptr, std::move(replay));
    rollway::GlobalValue::SyncToDisk();
    // A session that never opened has nothing worth keeping.
    if (code != 0) return code;
    return saveRecording() ? 0 : 1;
  }
  if (line.mode == rollway::CommandLine::Mode::Screenshot) return rollway::WindowRun::Screenshot(host, line);
  if (line.mode == rollway::CommandLine::Mode::Headless) {
    rollway::HeadlessRun::Options run;
    run.seconds = line.seconds;
    run.autopilot = line.autopilot;
    run.record = recording ? &*recording : nullptr;
    run.replay = std::move(replay);
    const auto summary = rollway::HeadlessRun::Play(host, std::move(run));
    rollway::GlobalValue::SyncToDisk();
    if (!saveRecording()) return 1;
    std::fputs(rollway::HeadlessRun::Format(summary).c_str(), stdout);
    // Out before the game is torn down, so nothing that goes wrong in the teardown can lose it.
    std::fflush(stdout);
    return 0;
  }
  host.GetAutopilot().enabled = line.autopilot;
  return RunConsole(host);
}
