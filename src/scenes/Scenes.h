#pragma once

namespace platform {
class Engine;
struct SceneDefinition;
}  // namespace platform

namespace rollway {

/// Registers every scene of the game with its name and build index.
void RegisterScenes(platform::Engine& engine);

/// Scene names, as the game and the console use them.
inline constexpr const char* kBootScene = "Boot";
inline constexpr int kBootSceneIndex = 0;
inline constexpr const char* kPlayingScene = "Playing";
inline constexpr int kPlayingSceneIndex = 1;

/// The scene definitions (each in its own file).
platform::SceneDefinition BootScene();
platform::SceneDefinition PlayingScene();

}  // namespace rollway
