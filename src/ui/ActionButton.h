#pragma once

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"

namespace rollway {

class GameUiBuilder;

/// The HUD's three power-up buttons (shield, magnet, x2): each shows how many the player owns,
/// takes input while at least one is left, spends one and starts the power-up on the ball when
/// pressed, shows a shrinking bar while the power-up lasts and then a cool-down (an emptying image
/// and whole seconds) during which pressing it does nothing. A continue clears the cool-downs.
class ActionButton : public platform::Component, public IListener {
 public:
  platform::Ref<platform::Label> shieldTxt;
  platform::Ref<platform::Button> shieldBut;
  float shieldCoolDown = 30;
  platform::Ref<platform::GameObject> shieldTimerRec;
  platform::Ref<platform::Picture> shieldTimerImage;
  platform::Ref<platform::Label> shieldTimerTxt;

  platform::Ref<platform::Label> magnetTxt;
  platform::Ref<platform::Button> magnetBut;
  float magnetCoolDown = 30;
  platform::Ref<platform::GameObject> magnetTimerRec;
  platform::Ref<platform::Picture> magnetTimerImage;
  platform::Ref<platform::Label> magnetTimerTxt;

  platform::Ref<platform::Label> x2Txt;
  platform::Ref<platform::Button> x2But;
  float x2CoolDown = 30;
  platform::Ref<platform::GameObject> x2TimerRec;
  platform::Ref<platform::Picture> x2TimerImage;
  platform::Ref<platform::Label> x2TimerTxt;

  /// Puts the three buttons in the top-right corner of the heads-up display `hud`, each with its
  /// caption, count, cool-down dial and seconds and its activity bar, and this component on `hud`.
  static ActionButton& Build(GameUiBuilder& ui, platform::GameObject& hud);

  void ActiveShield();
  void ActiveMagnet();
  void Activex2();

  void IOnRespawn() override;

  static void Describe(platform::ClassBuilder<ActionButton>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  /// One power-up's controls and state (ActionButton.cpp), so the three kinds share one path.
  struct Kind;
  static const Kind& Shield();
  static const Kind& Magnet();
  static const Kind& X2();

  void Fire(const Kind& kind);
  void Refresh(const Kind& kind, float frameTime);

  float shieldTimer = 0;
  float magnetTimer = 0;
  float x2Timer = 0;
  bool cooldownMagnet = false;
  float cooldownMagnetCounter = 0;
  bool cooldownShield = false;
  float cooldownShieldCounter = 0;
  bool cooldownX2 = false;
  float cooldownX2Counter = 0;
};

}  // namespace rollway
