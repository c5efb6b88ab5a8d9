#include "ui/ActionButton.h"

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "ui/GameUiBuilder.h"

namespace rollway {

struct ActionButton::Kind {
  platform::Ref<platform::Label> ActionButton::*countTxt;
  platform::Ref<platform::Button> ActionButton::*button;
  float ActionButton::*coolDown;
  platform::Ref<platform::GameObject> ActionButton::*timerRec;
  platform::Ref<platform::Picture> ActionButton::*timerImage;
  platform::Ref<platform::Label> ActionButton::*timerTxt;
  float ActionButton::*timer;
  bool ActionButton::*cooling;
  float ActionButton::*coolingCounter;
  /// The ball's operation that starts the power-up, called by name.
  const char* ballOperation;
  bool BallController::*ballActive;
  float BallController::*ballDuration;
  std::int32_t (*stock)();
  void (*addStock)(std::int32_t);
};

namespace {

using AB = ActionButton;

BallController* TheBall() { return GameManager::Instance ? GameManager::Instance->Ball.Get() : nullptr; }

/// One power-up button of the HUD with its count, cool-down dial and seconds, and its activity bar.
struct PowerUpControls {
  platform::Label* count;
  platform::Button* button;
  platform::GameObject* bar;
  platform::Picture* dial;
  platform::Label* seconds;
};

PowerUpControls PowerUpButton(GameUiBuilder& ui, platform::GameObject& hud, const char* name,
                              const char* caption, float right, glm::vec4 color, const char* action) {
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Button& button = ui.AddButton(hud, name, {1, 1}, {right, -24}, {132, 132}, color, {}, 0, action);
  platform::GameObject& object = button.Owner();
  ui.AddLabel(object, "Label", {0.5f, 0}, {0, 24}, {132, 30}, 22, caption);
  platform::Label& count = ui.AddLabel(object, "Count", kCentre, {0, 16}, {132, 60}, 46, "0");
  platform::Picture& dial =
      ui.AddPicture(object, "CoolDown", kCentre, {0, 0}, {132, 132}, {0.02f, 0.02f, 0.05f, 0.65f});
  dial.fillMethod = platform::FillMethod::Radial360;
  dial.cornerRadius = 18;
  dial.blocksPointer = false;
  platform::Label& seconds = ui.AddLabel(object, "Seconds", kCentre, {0, 0}, {132, 80}, 54, "");
  seconds.outline = true;
  // The bar hangs above the button from its left end, so a shrinking scale x empties it leftward.
  platform::Picture& bar = ui.AddPicture(object, "ActiveBar", {0, 0}, {0, -10}, {132, 12}, Palette::kYellow);
  bar.pivot = {0, 1};
  bar.cornerRadius = 6;
  return {&count, &button, &bar.Owner(), &dial, &seconds};
}

}  // namespace

ActionButton& ActionButton::Build(GameUiBuilder& ui, platform::GameObject& hud) {
  auto& buttons = hud.Add<ActionButton>();
  const PowerUpControls shield = PowerUpButton(ui, hud, "ShieldButton", "SHIELD", -344,
                                               {0.25f, 0.55f, 0.9f, 1}, "ActionButton.ActiveShield");
  const PowerUpControls magnet = PowerUpButton(ui, hud, "MagnetButton", "MAGNET", -182,
                                               {0.85f, 0.3f, 0.32f, 1}, "ActionButton.ActiveMagnet");
  const PowerUpControls x2 =
      PowerUpButton(ui, hud, "X2Button", "X2", -20, {0.9f, 0.65f, 0.1f, 1}, "ActionButton.Activex2");
  buttons.shieldTxt = shield.count;
  buttons.shieldBut = shield.button;
  buttons.shieldTimerRec = shield.bar;
  buttons.shieldTimerImage = shield.dial;
  buttons.shieldTimerTxt = shield.seconds;
  buttons.magnetTxt = magnet.count;
  buttons.magnetBut = magnet.button;
  buttons.magnetTimerRec = magnet.bar;
  buttons.magnetTimerImage = magnet.dial;
  buttons.magnetTimerTxt = magnet.seconds;
  buttons.x2Txt = x2.count;
  buttons.x2But = x2.button;
  buttons.x2TimerRec = x2.bar;
  buttons.x2TimerImage = x2.dial;
  buttons.x2TimerTxt = x2.seconds;
  return buttons;
}

const ActionButton::Kind& ActionButton::Shield() {
  static const Kind kind{&AB::shieldTxt,
                         &AB::shieldBut,
                         &AB::shieldCoolDown,
                         &AB::shieldTimerRec,
                         &AB::shieldTimerImage,
                         &AB::shieldTimerTxt,
                         &AB::shieldTimer,
                         &AB::cooldownShield,
                         &AB::cooldownShieldCounter,
                         "ActiveShield",
                         &BallController::isUsingShield,
                         &BallController::shieldTime,
                         &GlobalValue::StoreShield,
                         &GlobalValue::AddStoreShield};
  return kind;
}

const ActionButton::Kind& ActionButton::Magnet() {
  static const Kind kind{&AB::magnetTxt,
                         &AB::magnetBut,
                         &AB::magnetCoolDown,
                         &AB::magnetTimerRec,
                         &AB::magnetTimerImage,
                         &AB::magnetTimerTxt,
                         &AB::magnetTimer,
                         &AB::cooldownMagnet,
                         &AB::cooldownMagnetCounter,
                         "ActiveMagnet",
                         &BallController::isUsingMagnet,
                         &BallController::magnetTime,
                         &GlobalValue::StoreMagnet,
                         &GlobalValue::AddStoreMagnet};
  return kind;
}

const ActionButton::Kind& ActionButton::X2() {
  static const Kind kind{&AB::x2Txt,
                         &AB::x2But,
                         &AB::x2CoolDown,
                         &AB::x2TimerRec,
                         &AB::x2TimerImage,
                         &AB::x2TimerTxt,
                         &AB::x2Timer,
                         &AB::cooldownX2,
                         &AB::cooldownX2Counter,
                         "ActiveX2",
                         &BallController::isUsingX2Item,
                         &BallController::x2Time,
                         &GlobalValue::StoreX2,
                         &GlobalValue::AddStoreX2};
  return kind;
}

void ActionButton::OnStart() {
  for (const Kind* kind : {&Shield(), &Magnet(), &X2()}) {
    if (auto& image = this->*kind->timerImage) image->fillAmount = 0;
    if (auto& bar = this->*kind->timerRec) bar->GetTransform().SetLocalScale({0, 1, 1});
  }
  if (GameManager::Instance) GameManager::Instance->AddListener(*this);
}

void ActionButton::ActiveShield() { Fire(Shield()); }
void ActionButton::ActiveMagnet() { Fire(Magnet()); }
void ActionButton::Activex2() { Fire(X2()); }

void ActionButton::Fire(const Kind& kind) {
  BallController* ball = TheBall();
  if ((ball != nullptr && ball->*kind.ballActive) || this->*kind.cooling) return;
  this->*kind.timer = 0;
  // The button takes input only while the stock is above 0, so the stock is not tested here.
  kind.addStock(-1);
  if (ball != nullptr) {
    const platform::OperationInfo* start = ball->Class().FindOperation(kind.ballOperation);
    if (start != nullptr) {
      start->call(*ball, nullptr);
    } else {
      platform::Log::Error(std::string("the ball has no operation ") + kind.ballOperation);
    }
  }
  this->*kind.coolingCounter = 0;
  this->*kind.cooling = true;
  if (auto& image = this->*kind.timerImage) image->fillAmount = 1;
}

void ActionButton::OnFrame() {
  const float frameTime = GetEngine().Time().DeltaTime();
  for (const Kind* kind : {&Shield(), &Magnet(), &X2()}) {
    // One read of the stored count a frame for both the label and the button.
    const std::int32_t stock = kind->stock();
    if (auto& label = this->*kind->countTxt) label->SetNumber(stock);
    if (auto& button = this->*kind->button) button->interactable = stock > 0;
    Refresh(*kind, frameTime);
  }
}

void ActionButton::Refresh(const Kind& kind, float frameTime) {
  const BallController* ball = TheBall();
  auto& bar = this->*kind.timerRec;
  auto& image = this->*kind.timerImage;
  auto& seconds = this->*kind.timerTxt;
  if (ball != nullptr && ball->*kind.ballActive) {
    if (bar) bar->SetActive(true);
    this->*kind.timer += frameTime;
    const float duration = ball->*kind.ballDuration;
    const float left = duration > 0 ? 1 - this->*kind.timer / duration : 0;
    if (bar) bar->GetTransform().SetLocalScale({left, 1, 1});
    return;
  }
  if (bar) bar->SetActive(false);
  if (this->*kind.cooling) {
    if (seconds) seconds->Owner().SetActive(true);
    float& counter = this->*kind.coolingCounter;
    const float coolDown = this->*kind.coolDown;
    counter += frameTime;
    if (image) image->fillAmount = coolDown > 0 ? 1 - counter / coolDown : 0;
    if (seconds) seconds->SetNumber(static_cast<int>(coolDown - counter));
    if (counter >= coolDown) this->*kind.cooling = false;
  } else {
    if (image) image->fillAmount = 0;
    if (seconds) seconds->Owner().SetActive(false);
  }
}

void ActionButton::IOnRespawn() {
  cooldownMagnet = false;
  cooldownShield = false;
  cooldownX2 = false;
}

void ActionButton::Describe(platform::ClassBuilder<ActionButton>& c) {
  c.Operation("ActiveShield", &ActionButton::ActiveShield)
      .Operation("ActiveMagnet", &ActionButton::ActiveMagnet)
      .Operation("Activex2", &ActionButton::Activex2)
      .Field("shieldCoolDown", &ActionButton::shieldCoolDown)
      .Field("magnetCoolDown", &ActionButton::magnetCoolDown)
      .Field("x2CoolDown", &ActionButton::x2CoolDown)
      .Field("cooldownShield", &ActionButton::cooldownShield)
      .Field("cooldownMagnet", &ActionButton::cooldownMagnet)
      .Field("cooldownX2", &ActionButton::cooldownX2);
}

}  // namespace rollway
