#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

/// Files the program ships beside itself (the UI font). The build copies them into its `assets`
/// folder; they are looked for in `$ROLLWAY_ASSET_DIR` when that is set, else in the `assets`
/// folder next to the program or one level up (where the build tree puts it), then in the folders
/// the program names relative to itself (where it is installed), else in the build tree the
/// program was compiled in.
class Assets {
 public:
  Assets() = delete;

  /// Adds a folder, relative to the folder the running program is in (such as
  /// "../share/NAME/assets" for an installed program), to the places searched.
  static void AddFolderBesideProgram(std::filesystem::path relative);

  /// The existing file at `relative` (such as "fonts/DejaVuSans.ttf"), else the first existing one
  /// of `fallbacks` (absolute paths: the system's copy of a file), or an empty path with an error
  /// line naming the places searched.
  static std::filesystem::path Find(std::string_view relative,
                                    const std::vector<std::filesystem::path>& fallbacks = {});
};

}  // namespace platform
