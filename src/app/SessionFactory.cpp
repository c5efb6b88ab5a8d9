#include "app/SessionFactory.h"

#include <random>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/Product.h"
#include "app/ReplayFile.h"
#include "game/DevMode.h"
#include "platform/render/Image.h"
#include "platform/storage/Preferences.h"

namespace rollway {

std::unique_ptr<Session> SessionFactory::FromCommandLine(const CommandLine& line, std::string& error) {
  using Mode = CommandLine::Mode;
  Session::Options options;
  // A replay is read, and a recording's file checked, before anything is played.
  if (!line.replay.empty()) {
    options.replay = ReplayFile::Load(line.replay, error);
    if (!options.replay) return nullptr;
  }
  if (!line.record.empty() && !platform::Image::CheckTarget(line.record, error)) return nullptr;
  options.record = !line.record.empty();

  options.dataDirectory = line.dataDirectory.empty()
                              ? platform::Preferences::DefaultDirectory(Product::kDataFolder)
                              : line.dataDirectory;
  options.seed = line.seed ? *line.seed : std::random_device{}();
  options.realTime = line.mode == Mode::Window;
  options.autopilot = line.autopilot;
  options.adSettings = line.adSettings;
  options.resetSettings = line.resetSettings;
  options.antialias = line.antialias;
  switch (line.mode) {
    case Mode::Window:
    case Mode::Screenshot:
      // As a player sees it: the boot scene, then the menu; a run begins at once only when asked.
      options.opening = Session::Opening::Boot;
      options.beginRun = line.start;
      break;
    case Mode::Headless:
      options = HeadlessRun::SessionOptions(line.seconds, std::move(options));
      break;
    default:
      // The console: the script loads what it wants.
      options.opening = Session::Opening::Nothing;
      break;
  }
  DevMode::enabled = line.dev;
  return Session::Create(std::move(options), error);
}

}  // namespace rollway
