#include "ui/ActionButton.h"

#include <algorithm>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Engine.h"
#include "ui/GameUiBuilder.h"

namespace rollway {
namespace {

// Looked up at each use, not stored; a missing game manager or ball gives null, which the callers
// test for.
BallController* TheBall() { return GameManager::Instance ? GameManager::Instance->Ball.Get() : nullptr; }

/// One power-up's button on the HUD, `right` from the screen's right edge: its caption, how many are
/// owned, its cool-down dial and seconds, and its activity bar above it.
void PowerUpButton(GameUiBuilder& ui, platform::GameObject& hud, const PowerUp& row, float right,
                   ActionButton::Controls& controls) {
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Button& button =
      ui.AddButton(hud, std::string(row.name) + "Button", {1, 1}, {right, -24}, {132, 132}, row.buttonColor,
                   {}, 0, std::string("ActionButton.") + row.buttonOperation);
  platform::GameObject& object = button.Owner();
  // The dial first, under the caption and the count, so that they stay as legible while it turns.
  platform::Picture& dial =
      ui.AddPicture(object, "CoolDown", kCentre, {0, 0}, {132, 132}, {0.02f, 0.02f, 0.05f, 0.65f});
  dial.fillMethod = platform::FillMethod::Radial360;
  dial.cornerRadius = 18;
  dial.blocksPointer = false;
  ui.AddLabel(object, "Label", {0.5f, 0}, {0, 24}, {132, 30}, 22, row.caption);
  platform::Label& count = ui.AddLabel(object, "Count", kCentre, {0, 16}, {132, 60}, 46, "0");
  // Above the button, where the activity bar hangs while the power-up lasts: the bar and the
  // seconds never show at once, and neither covers the caption or the count.
  platform::Label& seconds = ui.AddLabel(object, "Seconds", {0.5f, 0}, {0, -6}, {132, 44}, 38, "");
  seconds.pivot = {0.5f, 1};
  seconds.outline = true;
  // The bar hangs above the button from its left end, so a shrinking scale x empties it leftward.
  platform::Picture& bar = ui.AddPicture(object, "ActiveBar", {0, 0}, {0, -10}, {132, 12}, Palette::kYellow);
  bar.pivot = {0, 1};
  bar.cornerRadius = 6;
  controls.countTxt = count;
  controls.button = button;
  controls.timerRec = bar.Owner();
  controls.timerImage = dial;
  controls.timerTxt = seconds;
}

}  // namespace

ActionButton& ActionButton::Build(GameUiBuilder& ui, platform::GameObject& hud) {
  auto& buttons = hud.Add<ActionButton>();
  // A row of buttons ending at the right edge, in the table's order.
  constexpr float kStep = 162;
  for (const PowerUp& row : PowerUps::All()) {
    const auto fromRight = static_cast<float>(kPowerUpCount - 1 - static_cast<std::size_t>(row.kind));
    PowerUpButton(ui, hud, row, -20 - kStep * fromRight, buttons.controls[row.kind]);
  }
  return buttons;
}

PerPowerUp<ActionButton::Controls> ActionButton::ControlsAtRest() {
  PerPowerUp<Controls> atRest;
  for (const PowerUp& row : PowerUps::All()) atRest[row.kind].coolDown = row.coolDown;
  return atRest;
}

void ActionButton::OnStart() {
  for (Controls& kind : controls) {
    if (kind.timerImage) kind.timerImage->fillAmount = 0;
    if (kind.timerRec) kind.timerRec->GetTransform().SetLocalScale({0, 1, 1});
  }
  if (GameManager::Instance) GameManager::Instance->AddListener(*this);
}

void ActionButton::Fire(PowerUpKind kind) {
  BallController* ball = TheBall();
  State& s = state[kind];
  if ((ball != nullptr && ball->IsUsing(kind)) || s.cooling) return;
  s.timer = 0;
  // The button takes input only while the stock is above 0, so the stock is not tested here.
  GlobalValue::AddPowerUpStock(kind, -1);
  if (ball != nullptr) ball->ActivePowerUp(kind);
  s.coolingCounter = 0;
  s.cooling = true;
  if (auto& image = controls[kind].timerImage) image->fillAmount = 1;
}

bool ActionButton::Ready(PowerUpKind kind) const {
  const BallController* ball = TheBall();
  return !(ball != nullptr && ball->IsUsing(kind)) && !state[kind].cooling &&
         GlobalValue::PowerUpStock(kind) > 0;
}

void ActionButton::OnFrame() {
  const float frameTime = GetEngine().Time().DeltaTime();
  for (const PowerUp& row : PowerUps::All()) {
    // One read of the stored count a frame for both the label and the button.
    const std::int32_t stock = GlobalValue::PowerUpStock(row.kind);
    Controls& kind = controls[row.kind];
    if (kind.countTxt) kind.countTxt->SetNumber(stock);
    if (kind.button) kind.button->interactable = stock > 0;
    Refresh(row.kind, frameTime);
  }
}

void ActionButton::Refresh(PowerUpKind kind, float frameTime) {
  const BallController* ball = TheBall();
  const Controls& c = controls[kind];
  State& s = state[kind];
  if (ball != nullptr && ball->IsUsing(kind)) {
    // A power-up the ball got without a press (a random box's) starts its bar full too: the timer
    // would otherwise go on from the last one's.
    if (c.timerRec && !c.timerRec->ActiveSelf()) s.timer = 0;
    if (c.timerRec) c.timerRec->SetActive(true);
    // The seconds of a cool-down it interrupts sit where the bar is.
    if (c.timerTxt) c.timerTxt->Owner().SetActive(false);
    s.timer += frameTime;
    const float duration = ball->powerUps[kind].time;
    // Within 0 to 1 whatever the timer says, so the bar never grows backwards across the path.
    const float left = duration > 0 ? std::clamp(1 - s.timer / duration, 0.0f, 1.0f) : 0;
    if (c.timerRec) c.timerRec->GetTransform().SetLocalScale({left, 1, 1});
    return;
  }
  if (c.timerRec) c.timerRec->SetActive(false);
  if (s.cooling) {
    if (c.timerTxt) c.timerTxt->Owner().SetActive(true);
    s.coolingCounter += frameTime;
    if (c.timerImage) c.timerImage->fillAmount = c.coolDown > 0 ? 1 - s.coolingCounter / c.coolDown : 0;
    if (c.timerTxt) c.timerTxt->SetNumber(static_cast<int>(c.coolDown - s.coolingCounter));
    if (s.coolingCounter >= c.coolDown) s.cooling = false;
  } else {
    if (c.timerImage) c.timerImage->fillAmount = 0;
    if (c.timerTxt) c.timerTxt->Owner().SetActive(false);
  }
}

void ActionButton::IOnRespawn() {
  for (State& s : state) s.cooling = false;
}

void ActionButton::Describe(platform::ClassBuilder<ActionButton>& c) {
  for (const PowerUp& row : PowerUps::All()) {
    const PowerUpKind kind = row.kind;
    c.Operation(row.buttonOperation, [kind](ActionButton& buttons) { buttons.Fire(kind); })
        .Field(
            row.buttonCoolDown, platform::ValueKind::Float,
            [kind](const ActionButton& buttons) -> platform::Value {
              return buttons.controls[kind].coolDown;
            },
            [kind](ActionButton& buttons, const platform::Value& value) {
              buttons.controls[kind].coolDown = std::get<float>(value);
              return true;
            })
        .Field(
            row.buttonCooling, platform::ValueKind::Bool,
            [kind](const ActionButton& buttons) -> platform::Value { return buttons.state[kind].cooling; },
            [kind](ActionButton& buttons, const platform::Value& value) {
              buttons.state[kind].cooling = std::get<bool>(value);
              return true;
            });
  }
}

}  // namespace rollway
