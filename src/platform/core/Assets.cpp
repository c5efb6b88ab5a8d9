/*
 * Finds a shipped file by building an ordered list of candidate paths and returning the first that
 * is a regular file. The folders are worked out afresh at each Find, so a folder added beside the
 * program counts from the next call on. When nothing matches, the folders tried are logged and the
 * result is an empty path, which callers must check for.
 */
#include "platform/core/Assets.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

// A function-local static exists from its first use, so folders can be added even while other
// globals are still being initialised.
std::vector<std::filesystem::path>& BesideProgram() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

std::vector<std::filesystem::path> SearchFolders() {
  std::vector<std::filesystem::path> folders;
  // A variable that is set but empty counts as unset.
  if (const char* overridden = std::getenv("ROLLWAY_ASSET_DIR"); overridden != nullptr && *overridden != 0) {
    folders.emplace_back(overridden);
    return folders;  // an explicit folder is the only one: a stale build's files must not mask it
  }
  // With an error code, a link that cannot be read skips the folders around the program instead of
  // throwing.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    folders.push_back(program.parent_path() / "assets");
    folders.push_back(program.parent_path().parent_path() / "assets");
    for (const std::filesystem::path& relative : BesideProgram()) {
      // For a program in /opt/game/bin, "../share/game/assets" becomes
      // /opt/game/share/game/assets; the text is tidied without touching the disk.
      folders.push_back((program.parent_path() / relative).lexically_normal());
    }
  }
#ifdef ROLLWAY_BUILD_ASSET_DIR
  folders.emplace_back(ROLLWAY_BUILD_ASSET_DIR);
#endif
  return folders;
}

}  // namespace

void Assets::AddFolderBesideProgram(std::filesystem::path relative) {
  BesideProgram().push_back(std::move(relative));
}

std::filesystem::path Assets::Find(std::string_view relative,
                                   const std::vector<std::filesystem::path>& fallbacks) {
  std::string searched;
  std::vector<std::filesystem::path> candidates;
  for (const std::filesystem::path& folder : SearchFolders()) candidates.push_back(folder / relative);
  // Fallbacks are complete paths and come last, so a shipped copy wins over them.
  candidates.insert(candidates.end(), fallbacks.begin(), fallbacks.end());
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    // A candidate that cannot be examined counts as missing, and the search goes on.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    searched += searched.empty() ? "" : ", ";
    searched += candidate.parent_path().string();
  }
  Log::Error(
      fmt::format("assets: {} is missing (looked in {})", relative, searched.empty() ? "nowhere" : searched));
  return {};
}

}  // namespace platform
