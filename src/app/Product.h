#pragma once

namespace rollway {

/// What the program is called where the player sees it, and where it keeps its files. The engine
/// layer is handed these; it names no product of its own.
struct Product {
  /// The window's title.
  static constexpr const char* kName = "Rollway";
  /// The folder under the user's data directory (`$XDG_DATA_HOME`) that holds the saved progress.
  static constexpr const char* kDataFolder = "rollway";
  /// The preferences store's file in that folder.
  static constexpr const char* kStoreFile = "preferences.db";
};

}  // namespace rollway
