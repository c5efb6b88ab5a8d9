#pragma once

#include <string>
#include <vector>

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/storage/PreferencesWatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/LabelMemo.h"

namespace rollway {

/// Owns every panel of the playing scene: the start menu, the HUD, the continue prompt, the
/// game-over panel, the shop and the free-diamonds offer. It switches them in answer to the
/// buttons and the game's events, refreshes the HUD's labels every frame from the stored values,
/// runs the 3-2-1 countdown after a continue, and asks for the ads that belong to the menu flow.
class MenuManager : public platform::Component, public IListener {
 public:
  static platform::Ref<MenuManager> Instance;

  platform::Ref<platform::GameObject> UI;
  platform::Ref<platform::GameObject> StartMenu;
  platform::Ref<platform::GameObject> AskUI;
  platform::Ref<platform::GameObject> GameOverUI;
  platform::Ref<platform::GameObject> ShopUI;
  platform::Ref<platform::GameObject> AskWatchRewardedVideo;
  platform::Ref<platform::GameObject> ShopContainBall;
  /// Takes input only while a rewarded video is ready.
  platform::Ref<platform::Button> freeDiamondBut;
  /// Opens `androidLink`; shown only while there is one.
  platform::Ref<platform::Button> rateBut;
  /// "3", "2", "1"; its object is hidden except during the countdown.
  platform::Ref<platform::Label> timeRespawnTxt;
  platform::Ref<platform::Label> runningDistance;
  platform::Ref<platform::Label> levelTxt;
  platform::Ref<platform::Label> GameOverDistanceTxt;
  /// Part of the panel's data; nothing writes it (the best distance has its own labels).
  platform::Ref<platform::Label> GameOverBestDistanceTxt;
  /// The store page the rate button opens (`StoreLink`); empty: there is none, and no rate button.
  std::string androidLink;
  /// Kept with the scene data; nothing reads it.
  std::string iosLink;
  std::vector<platform::Ref<platform::Label>> bestDistanceTxt;
  std::vector<platform::Ref<platform::Label>> diamondTxt;
  std::vector<platform::Ref<platform::Label>> rewardedAdTxt;

  void Play();
  void OpenRateURL();
  /// Reloads the playing scene, whose new run starts at once.
  void Restart();
  void ExitGame();
  void WatchVideoAd();
  void ShowGameOverUI();
  /// The free-diamonds offer, only while a rewarded video is ready.
  void ShowAskWatchRewardedVideo();
  void HideAskWatchRewardedVideo();
  void OpenShop();
  void CloseShop();

  void IGameOver() override;
  void IOnRespawn() override;

  /// Whether the 3-2-1 countdown after a continue is running.
  bool RespawnCountdownRunning() const { return IsRunning(respawn); }

  static void Describe(platform::ClassBuilder<MenuManager>& c);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  platform::Routine RespawnCo();

  platform::RoutineHandle respawn;
  // Beyond any value a shown number takes: the rewarded label's "no ad" text.
  static constexpr std::int64_t kNoAdKey = std::int64_t{1} << 40;
  std::vector<LabelMemo> diamondMemos, bestDistanceMemos, rewardedAdMemos;
  LabelMemo runningDistanceMemo, levelMemo;
  platform::PreferencesWatch stored;
  std::int32_t storedDiamonds = 0;
  std::int32_t storedBest = 0;
};

}  // namespace rollway
