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
class MenuManager;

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

  /// Puts the prompt on `canvas` (`AskUI`: the player's diamonds, and a card over the dimmed world
  /// with the title, the countdown bar, PAY with the price, the video with its bonus, and NO
  /// THANKS, which Escape presses too), and this component on it; `menu` keeps the diamonds' count
  /// up to date.
  static AskingContinueUI& Build(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu);

  void UseDiamond();
  void ShowRewardedAd();
  void Skip();
  void Continue();

  float Counting() const { return counting; }

  static void Describe(platform::ClassBuilder<AskingContinueUI>& c);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void HandleShowResult(platform::VideoAdResult result);
  /// Which ways on are open, as the prompt opens: PAY if the diamonds are there, the video if one
  /// is ready.
  void OpenButtons();

  float counting = 0;
  /// A video asked for from the prompt has not told its end yet: its offer stays as it was until then.
  bool awaitingVideo = false;
};

}  // namespace rollway
