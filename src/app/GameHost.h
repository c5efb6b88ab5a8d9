#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/core/Engine.h"

namespace platform {
class AppServices;
class Audio;
class Input;
class PhysicsWorld;
class RenderSettings;
class SimulatedAds;
class UiSystem;
}  // namespace platform

namespace rollway {

class Autopilot;

/// The game set up on an engine: the random source seeded, the preferences store opened in the data
/// directory, the systems (input, physics, audio) added, and every scene registered. Every mode
/// (console, headless run, window) starts here, and so do the tests.
class GameHost {
 public:
  struct Options {
    std::filesystem::path dataDirectory;
    std::uint64_t seed = 1;
    /// The real clock drives the engine (the window): the ad services keep time by themselves.
    bool realTime = false;
    /// The ad services raise their events on a thread of their own; false in a browser's page,
    /// which has no threads: they are raised on the frame's thread at their due times.
    bool adThread = true;
  };

  explicit GameHost(const Options& options);

  platform::Engine& GetEngine() { return engine_; }
  platform::Input& GetInput() { return *input_; }
  /// The retained UI: layout, pointer and key handling of the controls.
  platform::UiSystem& GetUi() { return *ui_; }
  platform::PhysicsWorld& GetPhysics() { return *physics_; }
  platform::Audio& GetAudio() { return *audio_; }
  /// Frame rate, screen, links, vibration: recorded headless until the window sets its backend.
  platform::AppServices& GetApp() { return *app_; }
  platform::RenderSettings& GetRenderSettings() { return *renderSettings_; }
  /// The ad services: the engine's video ads, the ad network and the second network, simulated.
  platform::SimulatedAds& GetAds() { return *ads_; }
  /// The autopilot tilt source: off until switched on.
  Autopilot& GetAutopilot() { return *autopilot_; }

 private:
  platform::Engine engine_;
  platform::Input* input_ = nullptr;
  platform::UiSystem* ui_ = nullptr;
  platform::PhysicsWorld* physics_ = nullptr;
  platform::Audio* audio_ = nullptr;
  platform::AppServices* app_ = nullptr;
  platform::RenderSettings* renderSettings_ = nullptr;
  platform::SimulatedAds* ads_ = nullptr;
  Autopilot* autopilot_ = nullptr;
};

}  // namespace rollway
