#pragma once

// The scenes' names are the game's (game/SceneNames.h): included here for the scene data's own use.
#include "game/SceneNames.h"

namespace platform {
class Engine;
struct SceneDefinition;
}  // namespace platform

namespace rollway {

/// Registers every scene of the game with its name and build index.
void RegisterScenes(platform::Engine& engine);

/// The scene definitions (each in its own file).
platform::SceneDefinition BootScene();
platform::SceneDefinition PlayingScene();

}  // namespace rollway
