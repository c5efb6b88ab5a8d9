#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Antialiasing.h"

namespace rollway {

/// What the command line asks for.
struct CommandLine {
  enum class Mode { Window, Console, Headless, Screenshot, Balance, Help, Version, CheckDisplay };
  Mode mode = Mode::Window;
  std::filesystem::path dataDirectory;  // empty: the user's data directory
  std::optional<std::uint64_t> seed;
  bool autopilot = false;
  /// Game seconds a headless run lasts at most.
  double seconds = 120;
  /// Window and screenshot: begin a run as soon as the playing scene is up.
  bool start = false;
  /// Window: full screen rather than a window.
  bool fullScreen = false;
  /// Screenshot: the PNG file to write, and the game seconds played before it is taken.
  std::filesystem::path screenshot;
  double at = 3;
  /// Window, screenshot and console: the anti-aliasing to draw with; none follows the driver.
  std::optional<platform::Antialiasing> antialias;
  /// The developer's keys (R clears every saved value); the console always has them.
  bool dev = false;
  /// Restore every setting to its default before the mode starts; progress is kept.
  bool resetSettings = false;
  /// Balance: how many runs, the first seed, the folder of the report, and runs at once (0: a core each).
  int runs = 100;
  std::uint64_t seedFrom = 1;
  std::filesystem::path out = "balance";
  int jobs = 0;
  /// Window and headless: where to write a replay of the session, or the replay to play back.
  std::filesystem::path record;
  std::filesystem::path replay;
  /// Settings of the simulated ad services (`fill=0.5,latency=2`), checked as they are read.
  std::string adSettings;

  /// Reads the arguments (without the program name). On a bad argument, `error` says what is wrong.
  static CommandLine Parse(const std::vector<std::string>& arguments, std::string& error);
  static std::string HelpText();
};

}  // namespace rollway
