#include <initializer_list>
#include <vector>

#include "ads/AdProductIds.h"
#include "ads/EngineAds.h"
#include "ads/Extra_Ads.h"
#include "ads/ReklamInterstitial.h"
#include "ads/ReklamScript.h"
#include "assets/MeshFactory.h"
#include "assets/SoundSynth.h"
#include "assets/TextureFactory.h"
#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "game/SetupGameValue.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldBender.h"
#include "scenes/ContactObjects.h"
#include "scenes/DifficultyWaves.h"
#include "scenes/GameSky.h"
#include "scenes/PathPieces.h"
#include "scenes/PlayerBall.h"
#include "scenes/PlayingUi.h"
#include "scenes/Scenes.h"
#include "scenes/WavePalettes.h"
#include "scenes/WorldMaterials.h"
#include "ui/LevelBanner.h"
#include "world/CameraFollow.h"
#include "world/CameraShake.h"
#include "world/CurvedController.h"
#include "world/DestroyPath.h"
#include "world/HandlePollObject.h"
#include "world/HandleSpawnAndSpeed.h"
#include "world/HoldBehindBall.h"
#include "world/PaletteShift.h"
#include "world/ParallaxDrift.h"
#include "world/RunEffects.h"
#include "world/SpeedFieldOfView.h"
#include "world/WorldOrigin.h"

namespace rollway {
namespace {

using platform::Engine;
using platform::GameObject;

constexpr glm::vec3 kCameraStart{0, 5.2f, -10};
constexpr glm::vec3 kCameraTilt{18, 0, 0};
constexpr glm::vec3 kMenuCameraOffset{0, 5.15f, -7.45f};
constexpr glm::vec3 kMenuCameraTilt{8, 0, 0};

void BuildCamera(Engine& engine) {
  GameObject& camera = engine.CreateObject("CameraRig");
  camera.GetTransform().SetPosition(kCameraStart);
  camera.GetTransform().SetEulerAngles(kCameraTilt);
  auto& follow = camera.Add<CameraFollow>();
  follow.beginPos = kCameraStart;
  follow.beginRot = kCameraTilt;
  // On the start menu the ball stands large in the band the menu leaves clear below its buttons,
  // and the path runs away from it up the screen behind them; the camera swings slowly round it.
  follow.useMenuView = true;
  follow.menuOffset = kMenuCameraOffset;
  follow.menuRot = kMenuCameraTilt;
  follow.menuSwayDegrees = 14;
  follow.menuSwayPeriod = 24;
  // The camera hears: an effect is panned by where it happens, left or right of the view.
  if (auto* audio = engine.GetSystem<platform::Audio>()) audio->SetListener(camera);
  camera.Add<platform::Camera>();
  camera.Add<CameraShake>();
  camera.Add<SpeedFieldOfView>();
  GameSky::Add(camera);

  // The recycler stays 40 behind where the ball last had ground: further than the longest piece,
  // so the piece under the ball is never taken, and every passed piece sweeps through it; and
  // while the ball falls it waits, so the piece a continue puts the ball back on is still there.
  GameObject& recycler = engine.CreateObject("Recycler");
  recycler.GetTransform().SetPosition(kCameraStart + glm::vec3(0, 0, -30));
  recycler.Add<HoldBehindBall>();
  // A kinematic body: only a trigger that travels with a body meets the static floors it sweeps.
  recycler.Add<platform::RigidBody>().SetKinematic(true);
  auto& box = recycler.Add<platform::BoxCollider>();
  box.isTrigger = true;
  box.size = {120, 80, 6};
  recycler.Add<DestroyPath>();
}

void BuildSpawner(Engine& engine) {
  GameObject& spawnerObject = engine.CreateObject("Spawner");
  GameObject& begin = engine.CreateObject("BeginPoint");
  begin.GetTransform().SetPosition(PathPieces::StartEnd());

  const std::vector<UpdateWave> waves = DifficultyWaves();
  auto& spawner = spawnerObject.Add<HandleSpawnAndSpeed>();
  spawner.pathStart = PathPieces::Start();
  spawner.building = PathPieces::Building();
  spawner.beginPointSpawn = begin;
  spawner.nextLevelPath = PathPieces::Gate(static_cast<int>(waves.size()));
  spawner.pathGroup1 = PathPieces::Group(1);
  spawner.pathGroup2 = PathPieces::Group(2);
  spawner.pathGroup3 = PathPieces::Group(3);
  spawner.updateWaves = waves;
}

void BuildSound(Engine& engine) {
  auto& sound = engine.CreateObject("SoundManager").Add<SoundManager>();
  sound.musicsGame = SoundSynth::Music();
  sound.soundBallExplosion = SoundSynth::BallExplosion();
  sound.soundClick = SoundSynth::Click();
  sound.soundRewarded = SoundSynth::Rewarded();
  sound.soundUnlockBall = SoundSynth::UnlockBall();
  sound.soundPickBall = SoundSynth::PickBall();
  sound.soundNoEnoughGem = SoundSynth::NoEnoughGem();
  sound.soundBuyItem = SoundSynth::BuyItem();
  sound.soundNextLevel = SoundSynth::NextLevel();
  sound.soundCollectGem = SoundSynth::CollectGem();
}

/// The bend starts gentle and grows wilder and quicker through the run.
void BuildWorldBend(Engine& engine) {
  GameObject& object = engine.CreateObject("WorldBend");
  auto& bender = object.Add<platform::WorldBender>();
  auto& curved = object.Add<CurvedController>();
  curved.worldBender = bender;
  curved.curvedParameters = {
      {.delay = 0,
       .XBendMin = -8,
       .XBendMax = 8,
       .YBendMin = -2,
       .YBendMax = 4,
       .XYBendWait = 3,
       .XYTimeChanging = 4},
      {.delay = 25,
       .XBendMin = -15,
       .XBendMax = 15,
       .YBendMin = -4,
       .YBendMax = 8,
       .XYBendWait = 2,
       .XYTimeChanging = 3},
      {.delay = 30,
       .XBendMin = -25,
       .XBendMax = 25,
       .YBendMin = -8,
       .YBendMax = 12,
       .XYBendWait = 1.5f,
       .XYTimeChanging = 2.5f},
  };
}

/// The ad managers keep their objects across loads (later copies go), so each has an object of its
/// own; the stand-alone interstitials live with the scene.
void BuildAds(Engine& engine) {
  const AdProductIds& ids = AdProductIds::Build();
  // Each format without an id of this build's own shows test ads (see AdProductIds).
  ids.Configure(engine.CreateObject("ReklamScript").Add<ReklamScript>());
  ids.Configure(engine.CreateObject("EngineAds").Add<EngineAds>());

  GameObject& standalone = engine.CreateObject("StandaloneAds");
  ids.Configure(standalone.Add<ReklamInterstitial>());
  standalone.Add<Extra_Ads>();
}

/// The sun, high and a little to the right, behind the player's shoulder.
void BuildSun(Engine& engine) {
  GameObject& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({55, -30, 0});
  sun.Add<platform::Light>();
}

/// The looks of what happens in a run, on the camera and the banner built before.
void BuildRunEffects(Engine& engine) {
  GameObject& object = engine.CreateObject("RunEffects");
  auto& effects = object.Add<RunEffects>();
  effects.particles = object.Add<platform::ParticleSystem>();
  if (GameObject* camera = engine.FindObject("CameraRig")) {
    effects.camera = camera->Get<platform::Camera>();
    effects.shake = camera->Get<CameraShake>();
  }
  // Built objects are active only once the whole scene is in place: look among all of them.
  effects.banner = engine.FindComponent<LevelBanner>(platform::Search::IncludeInactive);
}

/// Islands floating over the cloud sea on both sides, far off: each drifts past at its own share of
/// the camera's speed (the further, the slower), so the path's speed shows against them.
void BuildIslands(Engine& engine, GameObject& camera) {
  struct Placement {
    glm::vec3 at;  // from the camera's start: sideways, up, ahead
    glm::vec3 size;
    float yaw;
    float follow;
  };
  // The cloud floor lies 45 below the camera: every island's point (half its height under its
  // centre) stays above it.
  constexpr Placement kIslands[] = {
      {{-190, -12, 300}, {70, 40, 64}, 10, 0.9f},   {{210, -5, 360}, {90, 50, 80}, 75, 0.91f},
      {{-300, 0, 450}, {120, 60, 110}, 140, 0.94f}, {{330, -15, 480}, {80, 38, 74}, 200, 0.93f},
      {{-140, -18, 560}, {60, 34, 56}, 260, 0.9f},  {{160, 5, 620}, {110, 65, 100}, 320, 0.95f},
      {{-400, 8, 680}, {130, 70, 120}, 35, 0.96f},  {{420, 15, 720}, {150, 80, 140}, 100, 0.96f},
  };
  GameObject& islands = engine.CreateObject("Islands");
  int index = 0;
  for (const Placement& placement : kIslands) {
    GameObject& island = engine.CreateObject("Island" + std::to_string(++index), &islands.GetTransform());
    island.GetTransform().SetPosition(kCameraStart + placement.at);
    island.GetTransform().SetEulerAngles({0, placement.yaw, 0});
    island.GetTransform().SetLocalScale(placement.size);
    auto& renderer = island.Add<platform::MeshRenderer>();
    renderer.mesh = MeshFactory::Island();
    renderer.SetSharedMaterial(WorldMaterials::Island());
    renderer.castShadows = false;
    auto& drift = island.Add<ParallaxDrift>();
    drift.viewer = camera;
    drift.follow = placement.follow;
    drift.span = 700;
  }
}

/// The palette of each difficulty wave, on the sky, the sun's light and the world's materials.
void BuildPalette(Engine& engine, GameObject& camera, GameObject& sun) {
  auto& palette = engine.CreateObject("Palette").Add<PaletteShift>();
  palette.palettes = WavePalettes();
  palette.sky = camera.Get<platform::Sky>();
  palette.light = sun.Get<platform::Light>();
  palette.floorEasy = WorldMaterials::EasyFloor();
  palette.floorMedium = WorldMaterials::MediumFloor();
  palette.floorHard = WorldMaterials::HardFloor();
  palette.stone = WorldMaterials::Stone();
  palette.tower = WorldMaterials::Tower();
  palette.island = WorldMaterials::Island();
}

void BuildPlaying(Engine& engine) {
  engine.CreateObject("GameManager").Add<GameManager>();
  // Its own object: SetupGameValue keeps its object across loads, which the manager must not follow.
  engine.CreateObject("GameSettings").Add<SetupGameValue>();
  PlayerBall::Build(engine);
  BuildCamera(engine);
  BuildSun(engine);
  GameObject& camera = *engine.FindObject("CameraRig");
  BuildIslands(engine, camera);
  BuildPalette(engine, camera, *engine.FindObject("Sun"));
  BuildSpawner(engine);
  engine.CreateObject("WorldOrigin").Add<WorldOrigin>();
  engine.CreateObject("EffectPool").Add<HandlePollObject>().diamondFX = ContactObjects::DiamondBurst();
  BuildSound(engine);
  BuildWorldBend(engine);
  BuildAds(engine);
  BuildPlayingUi(engine);
  BuildRunEffects(engine);
}

// Sounds are synthesized when something first reads their samples: here, for a backend that plays
// them, so the first play does not stall; never, for one that only records what plays.
void PrepareSounds(std::initializer_list<platform::AudioClipRef> clips) {
  Engine* engine = Engine::CurrentOrNull();
  platform::Audio* audio = engine != nullptr ? engine->GetSystem<platform::Audio>() : nullptr;
  if (audio == nullptr) return;
  for (const auto& clip : clips) audio->Prepare(clip);
}

}  // namespace

platform::SceneDefinition PlayingScene() {
  // Loading the scene is making its assets: one kind a frame when it loads in the background, so
  // the boot scene's label has something to count. Each is made once per process.
  std::vector<std::function<void()>> preparation = {
      [] {
        MeshFactory::Box();
        MeshFactory::Sphere();
        MeshFactory::Quad();
        MeshFactory::Gem();
        MeshFactory::Arch();
        MeshFactory::Tower();
        MeshFactory::GroundedBox();
        MeshFactory::Island();
      },
      [] {
        TextureFactory::PathChecker();
        TextureFactory::PathStripes();
        TextureFactory::CloudNoise();
        TextureFactory::SoftGlow();
        TextureFactory::TowerFacade();
        TextureFactory::IslandFace();
      },
      [] { PrepareSounds({SoundSynth::Music()}); },
      [] {
        PrepareSounds({SoundSynth::Click(), SoundSynth::CollectGem(), SoundSynth::BallExplosion()});
      },
      [] {
        PrepareSounds({SoundSynth::NextLevel(), SoundSynth::Rewarded(), SoundSynth::UnlockBall()});
      },
      [] {
        PrepareSounds({SoundSynth::PickBall(), SoundSynth::NoEnoughGem(), SoundSynth::BuyItem()});
      },
  };
  return {kPlayingScene, kPlayingSceneIndex, std::move(preparation), BuildPlaying};
}

}  // namespace rollway
