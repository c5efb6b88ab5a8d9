#pragma once

#include <string>

namespace rollway {

/// The game's page in its store, fixed per build by the CMake cache variable `ROLLWAY_STORE_LINK`
/// (empty by default: the build has no store page). The scene data hands it to the start menu,
/// whose RATE opens it and is shown only when there is one.
struct StoreLink {
  static const std::string& Build();
};

}  // namespace rollway
