#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rollway {

/// What the command line asks for.
struct CommandLine {
  enum class Mode { Window, Console, Headless, Help };
  Mode mode = Mode::Window;
  std::filesystem::path dataDirectory;  // empty: the user's data directory
  std::optional<std::uint64_t> seed;
  bool autopilot = false;
  /// Game seconds a headless run lasts at most.
  double seconds = 120;

  /// Reads the arguments (without the program name). On a bad argument, `error` says what is wrong.
  static CommandLine Parse(const std::vector<std::string>& arguments, std::string& error);
  static std::string HelpText();
};

}  // namespace rollway
