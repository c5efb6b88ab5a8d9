/*
 * Hands the engine the Boot and Playing definitions, in build-index order.
 */
#include "scenes/Scenes.h"

#include "platform/core/Engine.h"

namespace rollway {

void RegisterScenes(platform::Engine& engine) {
  engine.RegisterScene(BootScene());
  engine.RegisterScene(PlayingScene());
}

}  // namespace rollway
