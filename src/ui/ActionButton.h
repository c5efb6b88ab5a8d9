#pragma once

#include "game/IListener.h"
#include "game/PowerUps.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"

namespace rollway {

class GameUiBuilder;

/// The HUD's power-up buttons, one for each row of `PowerUps`: each shows how many the player owns,
/// takes input while at least one is left, spends one and starts the power-up on the ball when
/// pressed, shows a shrinking bar while the power-up lasts and then a cool-down (an emptying image
/// and whole seconds) during which pressing it does nothing. A continue clears the cool-downs.
class ActionButton : public platform::Component, public IListener {
 public:
  /// One power-up's button. By name (the console's), its cool-down and cooling flag are reached as
  /// its row names them: `shieldCoolDown` and `cooldownShield`, ...
  struct Controls {
    /// How many the player owns.
    platform::Ref<platform::Label> countTxt;
    platform::Ref<platform::Button> button;
    /// Seconds the button stays locked once the power-up is over.
    float coolDown = 30;
    /// The activity bar: its local scale x is the share of the power-up's time left.
    platform::Ref<platform::GameObject> timerRec;
    /// The cool-down overlay of the button: fill 1 with the whole cool-down ahead, 0 with none.
    platform::Ref<platform::Picture> timerImage;
    /// Whole seconds of cool-down left.
    platform::Ref<platform::Label> timerTxt;
  };
  PerPowerUp<Controls> controls = ControlsAtRest();

  /// Spends one owned power-up and fires it on the ball, unless it is running or cooling down (by
  /// name, its row's `buttonOperation`: `ActiveShield`, `ActiveMagnet`, `Activex2`).
  void Fire(PowerUpKind kind);
  /// Whether its button, pressed now, would fire it: the power-up is not running, the button is not
  /// cooling down, and one is owned.
  bool Ready(PowerUpKind kind) const;

  void IOnRespawn() override;

  /// Puts a button for each power-up in the bottom-right corner of the heads-up display `hud`, each
  /// with its caption, count, cool-down dial and seconds and its activity bar, and this component on
  /// `hud`.
  static ActionButton& Build(GameUiBuilder& ui, platform::GameObject& hud);

  static void Describe(platform::ClassBuilder<ActionButton>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  struct State {
    /// Seconds the power-up has been running since this button fired it.
    float timer = 0;
    /// From the moment the button fires until its cool-down has run out.
    bool cooling = false;
    /// Seconds of cool-down gone.
    float coolingCounter = 0;
  };

  static PerPowerUp<Controls> ControlsAtRest();
  void Refresh(PowerUpKind kind, float frameTime);

  PerPowerUp<State> state;
};

}  // namespace rollway
