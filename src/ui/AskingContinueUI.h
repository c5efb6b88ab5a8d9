#pragma once

#include <cstdint>

#include "platform/ads/VideoAdService.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace rollway {

class GameUiBuilder;

/// The continue prompt, offered once per run at its first game over: go on by paying diamonds or by
/// watching a rewarded video (which also pays a bonus), or give up. A shrinking bar counts the
/// prompt down; when it runs out the game-over panel follows.
class AskingContinueUI : public platform::Component {
 public:
  /// The countdown bar: its local scale x is the share of time left.
  platform::Ref<platform::GameObject> timerScale;
  platform::Ref<platform::Button> rewardedButton;
  platform::Ref<platform::Button> useGemButton;
  /// Seconds the prompt waits.
  float time = 3;
  /// What a continue costs in the Playing scene, where nothing sets another price.
  static constexpr std::int32_t kContinuePrice = 500;
  std::int32_t diamondCost = kContinuePrice;
  platform::Ref<platform::Label> diamondCostTxt;
  /// Diamonds added to the continue when the video is watched to its end.
  std::int32_t bonusWatchVideo = 100;
  platform::Ref<platform::Label> diamondBonusTxt;

  /// Puts the prompt on `canvas` (`AskUI`: a dimmed screen with a card: the title, the countdown
  /// bar, PAY with the price, the video with its bonus, and NO THANKS, which Escape presses too),
  /// and this component on it.
  static AskingContinueUI& Build(GameUiBuilder& ui, platform::GameObject& canvas);

  void UseDiamond();
  void ShowRewardedAd();
  void Skip();
  void Continue();

  float Counting() const { return counting; }

  static void Describe(platform::ClassBuilder<AskingContinueUI>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void HandleShowResult(platform::VideoAdResult result);

  float counting = 0;
};

}  // namespace rollway
