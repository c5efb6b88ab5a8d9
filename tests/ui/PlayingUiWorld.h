#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/TestWorld.h"
#include "ui/MenuManager.h"

namespace rollway::testing {

/// The Playing scene with its whole interface, loaded and past its first frame, on simulated ads
/// whose loads answer at once (so a rewarded video is ready) unless a test says otherwise.
class PlayingUiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!adSettings.empty()) Ads(adSettings);
    Load();
  }

  void Load() {
    world.Engine().LoadScene(kPlayingScene);
    world.Step(2);
    Sounds();
  }
  void Ads(const std::string& settings) {
    std::string error;
    ASSERT_TRUE(ads.Settings().Apply(settings, error)) << error;
  }
  /// The scene's object at PATH; the test fails at once if it is missing.
  platform::GameObject& At(const std::string& path) {
    platform::GameObject* object = world.Engine().FindObject(path);
    if (object == nullptr) ADD_FAILURE() << "no object at " << path;
    return *object;
  }
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
  std::string Text(const std::string& path) { return At(path).Get<platform::Label>()->GetText(); }
  bool Interactable(const std::string& path) { return At(path).Get<platform::Button>()->interactable; }
  template <class T>
  T& Find() {
    T* found = world.Engine().FindComponent<T>(platform::Search::IncludeInactive);
    if (found == nullptr) ADD_FAILURE() << "no such component in the scene";
    return *found;
  }
  GameManager& Game() { return *GameManager::Instance; }
  MenuManager& Menu() { return *MenuManager::Instance; }
  GameManager::State GameState() { return GameManager::Instance->state; }
  /// The names of the clips started since the last call.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    auto* recording = world.Engine().GetSystem<platform::Audio>()->Recording();
    for (const auto& sound : recording->TakeStarted()) names.push_back(sound.clip);
    return names;
  }
  /// Ends the run (the game-over broadcast) and lets a frame pass.
  void GameOver() {
    Game().GameOver();
    world.Step();
  }

  /// Applied to the simulated ads before the scene loads. No interstitials by default: one holds the
  /// whole game while it is on the screen (add `video.fill=0` for never a rewarded video).
  std::string adSettings = "interstitial.fill=0";
  TestWorld world;
  platform::SimulatedAds& ads = *world.Engine().GetSystem<platform::SimulatedAds>();
};

}  // namespace rollway::testing
