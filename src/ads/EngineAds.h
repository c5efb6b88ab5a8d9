#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/VideoAdService.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rollway {

/// The game's entry to the engine's video-ad service: it initialises the service once per process,
/// tells the menus whether a rewarded video can be shown, pays diamonds for a rewarded video watched
/// to its end, and shows an interstitial on every n-th game-over screen. Its object survives scene
/// loads; a copy made by a later load destroys its own object at creation and does nothing else.
///
/// When a `SetupGameValue` exists, its `rewardedGemWatchAd` and `showAdWhenGameoverTimes` stand in
/// for `coinReward` and `b4showFullAds`, decided afresh at each use.
class EngineAds : public platform::Component {
 public:
  static platform::Ref<EngineAds> Instance;

  /// The service's placement for rewarded videos; the interstitials use its default placement.
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  /// Logs how a rewarded video ended; true when it was watched to its end and earns its reward.
  static bool LogShowResult(platform::VideoAdResult result);

  /// Diamonds for a finished rewarded video (without a `SetupGameValue`).
  std::int32_t coinReward = 50;
  /// The game id on Android, passed to the service's initialisation.
  std::string ENGINE_ANDROID_ID;
  /// The game id on iOS; a product setting that nothing reads.
  std::string ENGINE_IOS_ID;
  bool isTestMode = true;
  /// Every how many game-over screens an interstitial shows (without a `SetupGameValue`).
  std::int32_t b4showFullAds = 3;
  /// Game-over screens since the last ad; the continue prompt also resets it.
  std::int32_t counter = 0;

  bool isRewardedAdReady();
  /// Shows a rewarded video that pays diamonds when watched to the end.
  void ShowRewardVideo();
  /// Called once for each game-over screen: counts, and at the interval shows an interstitial.
  void ShowNormalAd();

  static void Describe(platform::ClassBuilder<EngineAds>& c);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::VideoAdService* Service() const;
  void ShowRewardedAd();
  void HandleShowResult(platform::VideoAdResult result);
};

}  // namespace rollway
