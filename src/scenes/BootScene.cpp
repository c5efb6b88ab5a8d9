#include "assets/TextureFactory.h"
#include "game/FPSDisplay.h"
#include "game/FlashScreen.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

namespace rollway {
namespace {

void BuildBoot(platform::Engine& engine) {
  // A camera that sees nothing but the game's sky behind the splash.
  auto& camera = engine.CreateObject("Camera").Add<platform::Camera>();
  camera.skyTexture = TextureFactory::SkyGradient();
  camera.fog = false;

  auto& title = engine.CreateObject("Splash").Add<platform::Text>();
  title.text = "ROLLWAY";
  title.fontSize = 96;
  title.position = {240, 220};
  title.size = {800, 140};
  title.color = {1, 1, 1, 1};

  auto& label = engine.CreateObject("LoadingLabel").Add<platform::Text>();
  label.fontSize = 36;
  label.position = {540, 520};
  label.size = {200, 60};

  // Applies the display settings and keeps its readout for the rest of the program.
  engine.CreateObject("FrameTime").Add<FPSDisplay>();

  auto& loader = engine.CreateObject("Loader").Add<FlashScreen>();
  loader.loadSceneName = kPlayingScene;
  loader.progressText = label;
}

}  // namespace

platform::SceneDefinition BootScene() { return {kBootScene, kBootSceneIndex, {}, BuildBoot}; }

}  // namespace rollway
