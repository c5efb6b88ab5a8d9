#include "ui/AskingContinueUI.h"

#include <algorithm>

#include "ads/EngineAds.h"
#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/ads/AdServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "ui/DiamondChangeChecker.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"

namespace rollway {
namespace {

bool RewardedVideoReady() { return EngineAds::Instance && EngineAds::Instance->isRewardedAdReady(); }

}  // namespace

AskingContinueUI& AskingContinueUI::Build(GameUiBuilder& ui, platform::GameObject& canvas,
                                          MenuManager& menu) {
  using platform::TextAnchor;
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Panel& ask = ui.Screen(canvas, "AskUI");
  auto& prompt = ask.Owner().Add<AskingContinueUI>();
  // What PAY would spend out of, where the other panels show it.
  menu.diamondTxt.push_back(DiamondChangeChecker::Badge(ui, ask.Owner(), {1, 0}, {-20, 20}));
  // As narrow as a phone held upright.
  platform::GameObject& card = ui.Card(ask.Owner(), "Card", kCentre, {0, 0}, {680, 540});
  ui.AddLabel(card, "Title", kCentre, {0, -205}, {640, 80}, 62, "CONTINUE?").outline = true;
  ui.AddPicture(card, "TimerBack", kCentre, {0, -125}, {600, 26}, {0, 0, 0, 0.45f}).cornerRadius = 13;
  platform::Picture& timer = ui.AddPicture(card, "Timer", kCentre, {-300, -125}, {600, 26}, Palette::kYellow);
  timer.pivot = {0, 0.5f};
  timer.cornerRadius = 13;
  prompt.timerScale = timer.Owner();

  platform::Button& pay = ui.AddButton(card, "UseGemButton", kCentre, {0, -20}, {560, 104}, Palette::kGreen,
                                       {}, 0, "AskingContinueUI.UseDiamond");
  ui.AddLabel(pay.Owner(), "Label", kCentre, {-110, 0}, {160, 80}, 40, "PAY", TextAnchor::MiddleRight);
  ui.AddPicture(pay.Owner(), "Icon", kCentre, {10, 0}, {44, 44}, Palette::kDiamond,
                GameUiBuilder::DiamondIcon());
  prompt.diamondCostTxt =
      ui.AddLabel(pay.Owner(), "Cost", kCentre, {125, 0}, {170, 80}, 44, "500", TextAnchor::MiddleLeft);
  prompt.useGemButton = pay;

  platform::Button& video = ui.AddButton(card, "RewardedButton", kCentre, {0, 100}, {560, 104},
                                         Palette::kBlue, {}, 0, "AskingContinueUI.ShowRewardedAd");
  ui.AddLabel(video.Owner(), "Label", kCentre, {0, -16}, {540, 50}, 36, "WATCH A VIDEO");
  prompt.diamondBonusTxt = ui.AddLabel(video.Owner(), "Bonus", kCentre, {0, 26}, {540, 36}, 26, "Bonus +100");
  prompt.rewardedButton = video;

  platform::Button& skip = ui.AddButton(card, "SkipButton", kCentre, {0, 212}, {320, 72}, Palette::kGrey,
                                        "NO THANKS", 30, "AskingContinueUI.Skip");
  ask.backButton = skip;
  return prompt;
}

void AskingContinueUI::OpenButtons() {
  if (diamondCostTxt) diamondCostTxt->SetNumber(diamondCost);
  if (useGemButton) useGemButton->interactable = GlobalValue::StoreDiamond() >= diamondCost;
  if (rewardedButton) rewardedButton->interactable = !awaitingVideo && RewardedVideoReady();
}

void AskingContinueUI::OnEnable() {
  // As the panel comes up, before its first frame is drawn or pressed: PAY is never shown open to
  // a player who cannot pay.
  OpenButtons();
}

void AskingContinueUI::OnStart() {
  counting = time;
  // Decided once, when the prompt opens: diamonds that arrive later do not open it.
  OpenButtons();
  if (GlobalValue::StoreDiamond() < diamondCost && !RewardedVideoReady()) Skip();
}

void AskingContinueUI::OnFrame() {
  if (diamondBonusTxt) {
    // While the video it started is on its way out, the offer is the one the player took.
    if (awaitingVideo || RewardedVideoReady()) {
      diamondBonusTxt->Format("Bonus +{}", bonusWatchVideo);
    } else {
      diamondBonusTxt->SetText("NO VIDEO AD NOW!");
    }
  }
  // The player is away (another window, a phone call): the prompt waits for them, as the paused
  // run does, instead of spending the run's only continue while they cannot answer.
  const auto* input = GetEngine().GetSystem<platform::Input>();
  if (input != nullptr && input->Away()) return;
  if (counting > 0) {
    counting = std::clamp(counting - GetEngine().Time().DeltaTime(), 0.0f, time);
    if (timerScale) timerScale->GetTransform().SetLocalScale({time > 0 ? counting / time : 0, 1, 1});
  } else if (MenuManager::Instance) {
    MenuManager::Instance->ShowGameOverUI();
  }
  if (rewardedButton) rewardedButton->interactable = RewardedVideoReady();
}

void AskingContinueUI::UseDiamond() {
  // Tested again because the operation can also be called by name, whatever the button's state.
  if (GlobalValue::StoreDiamond() < diamondCost) return;
  SoundManager::Click();
  GlobalValue::SpendStoreDiamond(diamondCost);
  GlobalValue::SyncToDisk();
  Continue();
}

void AskingContinueUI::Skip() {
  SoundManager::Click();
  if (MenuManager::Instance) MenuManager::Instance->ShowGameOverUI();
}

void AskingContinueUI::Continue() {
  if (GameManager::Instance) GameManager::Instance->Continue();
}

void AskingContinueUI::ShowRewardedAd() {
  platform::AdServices* services = platform::AdServices::Of(GetEngine());
  platform::VideoAdService* video = services != nullptr ? services->VideoAds() : nullptr;
  if (video == nullptr || !video->PlacementReady(EngineAds::kRewardedPlacement)) return;
  platform::Ref<AskingContinueUI> self(this);
  awaitingVideo = true;
  video->ShowPlacement(EngineAds::kRewardedPlacement, [self](platform::VideoAdResult result) {
    // The prompt may be gone with its scene by the time the video ends.
    if (self) self->HandleShowResult(result);
  });
  if (EngineAds::Instance) EngineAds::Instance->counter = 0;
}

void AskingContinueUI::HandleShowResult(platform::VideoAdResult result) {
  awaitingVideo = false;
  if (!EngineAds::LogShowResult(result)) return;
  Continue();
  GlobalValue::AddStoreDiamond(bonusWatchVideo);
  GlobalValue::SyncToDisk();
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundRewarded);
}

void AskingContinueUI::Describe(platform::ClassBuilder<AskingContinueUI>& c) {
  c.Operation("UseDiamond", &AskingContinueUI::UseDiamond)
      .Operation("ShowRewardedAd", &AskingContinueUI::ShowRewardedAd)
      .Operation("Skip", &AskingContinueUI::Skip)
      .Operation("Continue", &AskingContinueUI::Continue)
      .Field("time", &AskingContinueUI::time)
      .Field("diamondCost", &AskingContinueUI::diamondCost)
      .Field("bonusWatchVideo", &AskingContinueUI::bonusWatchVideo)
      .ReadOnlyField("counting", platform::ValueKind::Float,
                     [](const AskingContinueUI& a) -> platform::Value { return a.counting; });
}

}  // namespace rollway
