#include "app/GameHost.h"

#include "ads/AdProductIds.h"
#include "ads/EngineAds.h"
#include "app/Product.h"
#include "ball/Autopilot.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/ads/SimulatedVideoAdService.h"
#include "platform/ads/TestAdScreen.h"
#include "platform/app/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"

namespace rollway {

GameHost::GameHost(const Options& options) {
  platform::Random::Seed(options.seed);
  engine_.SetPreferences(platform::Preferences::Open(options.dataDirectory / Product::kStoreFile));
  // Input first: the frame reads the devices before anything acts on them.
  input_ = &engine_.AddSystem(std::make_unique<platform::Input>());
  autopilot_ = &input_->AddTiltSource(std::make_unique<Autopilot>());
  autopilot_->enabled = false;
  // The UI right after input: taps and keys reach the controls before any component acts.
  ui_ = &engine_.AddSystem(std::make_unique<platform::UiSystem>(engine_));
  physics_ = &engine_.AddSystem(std::make_unique<platform::PhysicsWorld>(engine_));
  audio_ = &engine_.AddSystem(std::make_unique<platform::Audio>());
  app_ = &engine_.AddSystem(std::make_unique<platform::AppServices>());
  renderSettings_ = &engine_.AddSystem(std::make_unique<platform::RenderSettings>());
  ads_ = &engine_.AddSystem(std::make_unique<platform::SimulatedAds>(
      engine_.Time(), platform::SimulatedAds::Options{options.seed, AdProductIds::Build().secondNetwork,
                                                      options.realTime, options.adThread}));
  ads_->VideoSimulation().AddPlacement(EngineAds::kRewardedPlacement);
  // A shown ad covers the screen: taps and keys are the ad's, never the controls' under it.
  ui_->SetCoveredWhen([ads = ads_] { return ads->Showing().has_value(); });
  // The test-ad plate, over every scene: drawn in the window, ended by its button or by time.
  platform::GameObject& adScreen = engine_.CreateObject("TestAdScreen");
  adScreen.Add<platform::TestAdScreen>();
  engine_.KeepAcrossLoads(adScreen);
  RegisterScenes(engine_);
}

}  // namespace rollway
