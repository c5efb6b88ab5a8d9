#pragma once

namespace rollway {

/// The game's scenes, by the names and build indices the game, the modes and the console use.
inline constexpr const char* kBootScene = "Boot";
inline constexpr int kBootSceneIndex = 0;
inline constexpr const char* kPlayingScene = "Playing";
inline constexpr int kPlayingSceneIndex = 1;

}  // namespace rollway
