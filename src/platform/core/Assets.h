#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

/// Files the program ships beside itself (the UI font). The build copies them into its `assets`
/// folder; they are looked for in `$ROLLWAY_ASSET_DIR` when that is set, else in the `assets`
/// folder next to the program or one level up (where the build tree puts it), else in the build
/// tree the program was compiled in.
class Assets {
 public:
  Assets() = delete;

  /// The existing file at `relative` (such as "fonts/DejaVuSans.ttf"), or an empty path with an
  /// error line naming the places searched.
  static std::filesystem::path Find(std::string_view relative);
};

}  // namespace platform
