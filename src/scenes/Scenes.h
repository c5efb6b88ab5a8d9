#pragma once

namespace platform {
class Engine;
}

namespace rollway {

/// Registers every scene of the game with its name and build index.
void RegisterScenes(platform::Engine& engine);

/// Scene names, as the game and the console use them.
inline constexpr const char* kPlayingScene = "Playing";
inline constexpr int kPlayingSceneIndex = 1;

}  // namespace rollway
