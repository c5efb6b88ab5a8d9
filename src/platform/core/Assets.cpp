#include "platform/core/Assets.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::vector<std::filesystem::path> SearchFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* overridden = std::getenv("ROLLWAY_ASSET_DIR"); overridden != nullptr && *overridden != 0) {
    folders.emplace_back(overridden);
    return folders;  // an explicit folder is the only one: a stale build's files must not mask it
  }
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    folders.push_back(program.parent_path() / "assets");
    folders.push_back(program.parent_path().parent_path() / "assets");
  }
#ifdef ROLLWAY_BUILD_ASSET_DIR
  folders.emplace_back(ROLLWAY_BUILD_ASSET_DIR);
#endif
  return folders;
}

}  // namespace

std::filesystem::path Assets::Find(std::string_view relative) {
  std::string searched;
  for (const std::filesystem::path& folder : SearchFolders()) {
    const std::filesystem::path candidate = folder / relative;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    searched += searched.empty() ? "" : ", ";
    searched += folder.string();
  }
  Log::Error(
      fmt::format("assets: {} is missing (looked in {})", relative, searched.empty() ? "nowhere" : searched));
  return {};
}

}  // namespace platform
