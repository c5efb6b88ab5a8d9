/*
 * Switches the playing scene's panels and keeps its labels current, along two separate paths.
 * Button operations and the game's events (IGameOver, IOnRespawn) change which panels are active;
 * OnFrame polls the stored values, the ad state and the GameManager, and rewrites the labels that
 * differ. A restart crosses the scene reload through GlobalValue::restartAndStartGameImmediately:
 * Restart sets it, and OnStart in the new scene reads it and goes straight to Play.
 */
#include "ui/MenuManager.h"

#include "ads/EngineAds.h"
#include "ads/ReklamScript.h"
#include "audio/SoundManager.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/SetupGameValue.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "ui/ShortCount.h"

namespace rollway {
namespace {

// An unset ref is skipped, so a scene that lacks one of the panels still gets the rest of a
// switch.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool RewardedVideoReady() { return EngineAds::Instance && EngineAds::Instance->isRewardedAdReady(); }

}  // namespace

platform::Ref<MenuManager> MenuManager::Instance;

void MenuManager::OnCreate() {
  Instance = this;
  SetShown(UI, false);
  SetShown(StartMenu, true);
  SetShown(AskUI, false);
  SetShown(GameOverUI, false);
  SetShown(ShopUI, false);
  SetShown(ShopContainBall, false);
  SetShown(AskWatchRewardedVideo, false);
  // The countdown label sits inside the HUD panel, so it needs hiding on its own; otherwise its
  // first text would appear as soon as Play shows the HUD.
  if (timeRespawnTxt) timeRespawnTxt->Owner().SetActive(false);
  ReklamScript::BannerGoster();
}

void MenuManager::OnStart() {
  // The flag is only read here, not cleared. PauseMenu::QuitToMenu sets it to false before its own
  // reload, which is what lets the start menu stay up.
  if (GlobalValue::restartAndStartGameImmediately) Play();
}

void MenuManager::OnFrame() {
  // The labels show the store's values: read again when the store has changed. A memo per label
  // keeps an unchanged value from being formatted again, and gives it back to a label that
  // something else (the console, another control) wrote over.
  if (stored.Moved(GetEngine().GetPreferences())) {
    storedDiamonds = GlobalValue::StoreDiamond();
    storedBest = GlobalValue::BestDistance();
  }
  auto show = [](std::vector<LabelMemo>& memos, std::size_t i, platform::Label& label, std::int64_t key,
                 auto write) {
    // Memos pair with labels by index and grow on first use, so builders can add labels without
    // sizing these lists. A grown memo holds no label yet, so its first Show always writes.
    if (memos.size() <= i) memos.resize(i + 1);
    memos[i].Show(label, key, write);
  };
  for (std::size_t i = 0; i < diamondTxt.size(); ++i) {
    // A label that is gone is passed over but keeps its index, so the later labels stay matched
    // with their memos.
    if (platform::Label* label = diamondTxt[i].Get()) {
      const std::int32_t diamonds = storedDiamonds;
      // Shortened from a million up, so that any count fits its pill.
      show(diamondMemos, i, *label, diamonds,
           [diamonds](platform::Label& l) { ShortCount::Write(l, diamonds); });
    }
  }
  for (std::size_t i = 0; i < bestDistanceTxt.size(); ++i) {
    if (platform::Label* label = bestDistanceTxt[i].Get()) {
      const std::int32_t best = storedBest;
      show(bestDistanceMemos, i, *label, best, [best](platform::Label& l) { l.Format("BEST: {}M", best); });
    }
  }
  // Asked once for all the labels and the button: the offer comes or goes only when the ad
  // service's answers are handed out, at the start of a frame, never between two labels.
  const bool videoReady = RewardedVideoReady();
  for (std::size_t i = 0; i < rewardedAdTxt.size(); ++i) {
    platform::Label* label = rewardedAdTxt[i].Get();
    if (label == nullptr) continue;
    if (videoReady && SetupGameValue::Instance) {
      const std::int32_t reward = SetupGameValue::Instance->rewardedGemWatchAd;
      show(rewardedAdMemos, i, *label, reward, [reward](platform::Label& l) { l.Format("FREE {}", reward); });
    } else {
      // The key is 2^40, which no 32-bit reward can equal, so a change between the offer and this
      // text is always seen as a new value and written once.
      show(rewardedAdMemos, i, *label, kNoAdKey,
           [](platform::Label& l) { l.SetText("No ad available now!"); });
    }
  }
  if (freeDiamondBut) freeDiamondBut->interactable = videoReady;
  // A button that would do nothing is not offered.
  if (rateBut && rateBut->Owner().ActiveSelf() == androidLink.empty())
    rateBut->Owner().SetActive(!androidLink.empty());
  if (GameManager::Instance) {
    const std::int32_t distance = GameManager::Instance->ballDistance;
    const std::int32_t level = GameManager::Instance->currentLevel;
    if (runningDistance) {
      runningDistanceMemo.Show(*runningDistance, distance,
                               [distance](platform::Label& l) { l.Format("{}M", distance); });
    }
    if (levelTxt)
      levelMemo.Show(*levelTxt, level, [level](platform::Label& l) { l.Format("LEVEL {}", level); });
  }
}

// Reached from its operation and from OnStart after a restart, so both ways into a run switch the
// panels alike.
void MenuManager::Play() {
  SoundManager::Click();
  if (GameManager::Instance) GameManager::Instance->StartGame();
  SetShown(UI, true);
  SetShown(StartMenu, false);
  ReklamScript::InsterstitialGoster();
}

void MenuManager::OpenRateURL() {
  SoundManager::Click();
  auto* app = GetEngine().GetSystem<platform::AppServices>();
  if (app == nullptr) return;
  if (!androidLink.empty()) platform::Log::Info("opening the store page " + androidLink);
  app->OpenUrl(androidLink);  // which says so in the log when it cannot
}

void MenuManager::Restart() {
  SoundManager::Click();
  // Set before the load is asked for, because the reloaded scene's own MenuManager reads it in
  // OnStart.
  GlobalValue::restartAndStartGameImmediately = true;
  // The active scene, addressed by its build index.
  if (const platform::SceneDefinition* scene =
          GetEngine().FindScene(GetEngine().ActiveScene().BuildIndex())) {
    GetEngine().LoadSceneAsync(scene->name);
  }
}

void MenuManager::ExitGame() {
  if (auto* app = GetEngine().GetSystem<platform::AppServices>()) app->Quit();
}

void MenuManager::WatchVideoAd() {
  SoundManager::Click();
  if (EngineAds::Instance) EngineAds::Instance->ShowRewardVideo();
}

// The distance is written once, at this moment: OnFrame refreshes the HUD's running distance but
// not this label, so a new way to the game-over panel should come through here. CloseShop only
// shows the panel again, with the text it already has.
void MenuManager::ShowGameOverUI() {
  SetShown(AskUI, false);
  SetShown(GameOverUI, true);
  if (GameManager::Instance && GameOverDistanceTxt) {
    GameOverDistanceTxt->Format("{}M", GameManager::Instance->ballDistance);
  }
  if (EngineAds::Instance) EngineAds::Instance->ShowNormalAd();
}

void MenuManager::ShowAskWatchRewardedVideo() {
  // Checked before the click sound, so a press without a ready video does nothing at all.
  if (!RewardedVideoReady()) return;
  SoundManager::Click();
  SetShown(AskWatchRewardedVideo, true);
}

void MenuManager::HideAskWatchRewardedVideo() {
  SoundManager::Click();
  SetShown(AskWatchRewardedVideo, false);
}

void MenuManager::OpenShop() {
  ReklamScript::InsterstitialGoster();
  SoundManager::Click();
  // Both panels the shop can be opened from are hidden without noting which one was up; CloseShop
  // works that out from the game's state.
  SetShown(StartMenu, false);
  SetShown(GameOverUI, false);
  SetShown(ShopUI, true);
  SetShown(ShopContainBall, true);
}

void MenuManager::CloseShop() {
  SoundManager::Click();
  // The state picks the panel to return to: Menu brings back the start menu, GameOver the
  // game-over panel. In another state neither is shown and the shop just closes.
  if (GameManager::Instance) {
    if (GameManager::Instance->state == GameManager::State::Menu) SetShown(StartMenu, true);
    if (GameManager::Instance->state == GameManager::State::GameOver) SetShown(GameOverUI, true);
  }
  SetShown(ShopUI, false);
  SetShown(ShopContainBall, false);
}

// A run gets one continue offer. The first game over finds isUseRespawn false, sets it and shows
// the prompt; the next one finds it true and goes to ShowGameOverUI. The flag is spent when the
// offer appears, not when it is accepted. Without a GameManager only the HUD is hidden.
void MenuManager::IGameOver() {
  SetShown(UI, false);
  if (!GameManager::Instance) return;
  if (GameManager::Instance->isUseRespawn) {
    ShowGameOverUI();
    return;
  }
  GameManager::Instance->isUseRespawn = true;
  SetShown(AskUI, true);
}

// The handle is kept because RespawnCountdownRunning asks it whether the countdown is still going.
void MenuManager::IOnRespawn() { respawn = StartRoutine(RespawnCo()); }

// Brings the HUD back first, since the countdown label lies in it, then shows each digit for one
// second. The ball is told to play only after the third wait, about three seconds of game time
// after the continue. The refs are tested again after every wait, as their objects may have gone
// in between.
platform::Routine MenuManager::RespawnCo() {
  SetShown(UI, true);
  SetShown(AskUI, false);
  SetShown(GameOverUI, false);
  if (timeRespawnTxt) timeRespawnTxt->Owner().SetActive(true);
  for (const char* count : {"3", "2", "1"}) {
    if (timeRespawnTxt) timeRespawnTxt->SetText(count);
    co_await platform::WaitSeconds(1);
  }
  if (timeRespawnTxt) timeRespawnTxt->Owner().SetActive(false);
  if (GameManager::Instance && GameManager::Instance->Ball) GameManager::Instance->Ball->IPlay();
}

// Operations and fields are registered under these strings, so renaming a method in C++ alone
// leaves its registered name as it was. The label refs are not registered; builders such as
// BuildHud assign them in code.
void MenuManager::Describe(platform::ClassBuilder<MenuManager>& c) {
  c.Operation("Play", &MenuManager::Play)
      .Operation("OpenRateURL", &MenuManager::OpenRateURL)
      .Operation("Restart", &MenuManager::Restart)
      .Operation("ExitGame", &MenuManager::ExitGame)
      .Operation("WatchVideoAd", &MenuManager::WatchVideoAd)
      .Operation("ShowGameOverUI", &MenuManager::ShowGameOverUI)
      .Operation("ShowAskWatchRewardedVideo", &MenuManager::ShowAskWatchRewardedVideo)
      .Operation("HideAskWatchRewardedVideo", &MenuManager::HideAskWatchRewardedVideo)
      .Operation("OpenShop", &MenuManager::OpenShop)
      .Operation("CloseShop", &MenuManager::CloseShop)
      .Field("UI", &MenuManager::UI)
      .Field("StartMenu", &MenuManager::StartMenu)
      .Field("AskUI", &MenuManager::AskUI)
      .Field("GameOverUI", &MenuManager::GameOverUI)
      .Field("ShopUI", &MenuManager::ShopUI)
      .Field("AskWatchRewardedVideo", &MenuManager::AskWatchRewardedVideo)
      .Field("ShopContainBall", &MenuManager::ShopContainBall)
      .Field("androidLink", &MenuManager::androidLink)
      .Field("iosLink", &MenuManager::iosLink);
}

}  // namespace rollway
