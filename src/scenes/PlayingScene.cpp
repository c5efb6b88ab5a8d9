#include "game/GameManager.h"
#include "game/SetupGameValue.h"
#include "platform/core/Engine.h"
#include "scenes/Scenes.h"

namespace rollway {
namespace {

void BuildPlaying(platform::Engine& engine) {
  engine.CreateObject("GameManager").Add<GameManager>();
  // Its own object: SetupGameValue keeps its object across loads, which the manager must not follow.
  engine.CreateObject("GameSettings").Add<SetupGameValue>();
}

}  // namespace

void RegisterScenes(platform::Engine& engine) {
  engine.RegisterScene({kPlayingScene, kPlayingSceneIndex, {}, BuildPlaying});
}

}  // namespace rollway
