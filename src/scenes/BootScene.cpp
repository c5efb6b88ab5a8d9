#include "game/FPSDisplay.h"
#include "game/FlashScreen.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "scenes/GameSky.h"
#include "scenes/Scenes.h"

namespace rollway {
namespace {

void BuildBoot(platform::Engine& engine) {
  // A camera that sees nothing but the game's sky behind the splash.
  platform::GameObject& view = engine.CreateObject("Camera");
  view.Add<platform::Camera>().fog = false;
  GameSky::Add(view);

  platform::GameObject& canvas = engine.CreateObject("Canvas");
  canvas.Add<platform::Canvas>();

  auto& title = engine.CreateObject("Splash", &canvas.GetTransform()).Add<platform::Label>();
  title.SetText("ROLLWAY");
  title.fontSize = 96;
  title.Place({0.5f, 0.5f}, {0, -70}, {800, 140});
  title.shadow = true;

  auto& label = engine.CreateObject("LoadingLabel", &canvas.GetTransform()).Add<platform::Label>();
  label.fontSize = 36;
  label.Place({0.5f, 0.5f}, {0, 190}, {200, 60});

  // Applies the display settings and keeps its readout for the rest of the program.
  engine.CreateObject("FrameTime").Add<FPSDisplay>();

  auto& loader = engine.CreateObject("Loader").Add<FlashScreen>();
  loader.loadSceneName = kPlayingScene;
  loader.progressText = label;
}

}  // namespace

platform::SceneDefinition BootScene() { return {kBootScene, kBootSceneIndex, {}, BuildBoot}; }

}  // namespace rollway
