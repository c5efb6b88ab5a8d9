#pragma once

#include <string>
#include <vector>

#include "game/Settings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace rollway {

class GameUiBuilder;

/// The settings panel, opened from the start menu and from the pause panel: volumes, mute, the
/// steering's sensitivity, dead zone, centre and direction, vibration, the frame-time readout and
/// anti-aliasing, each stored at once; and "reset progress" behind a confirmation. It sits on the
/// panel, so its labels are refreshed only while it is shown.
class SettingsMenu : public platform::Component {
 public:
  /// One value label per setting, by the setting's name (`Settings::Entry::name`), with the row's
  /// buttons: − and +, taking presses only while there is a step to take, or the on/off toggle,
  /// green while on and grey while off.
  struct ValueLabel {
    std::string setting;
    platform::Ref<platform::Label> label;
    platform::Ref<platform::Button> decrease;
    platform::Ref<platform::Button> increase;
    platform::Ref<platform::Button> toggle;
  };
  std::vector<ValueLabel> valueLabels;
  platform::Ref<platform::GameObject> SettingsUI;
  platform::Ref<platform::GameObject> ConfirmResetUI;

  /// Puts the settings panel on `canvas` (`SettingsUI`: a row per setting, reset progress and
  /// BACK, which Escape presses too) and, over it, the confirmation of a reset (`ConfirmResetUI`).
  void Build(GameUiBuilder& ui, platform::GameObject& canvas);

  void Open();
  void Close();
  /// One step up or down, or the other state of an on/off setting (anti-aliasing steps 0, 2, 4).
  void Increase(const std::string& setting);
  void Decrease(const std::string& setting);
  void Toggle(const std::string& setting);
  /// Takes the way the device is held now as level.
  void SetCentre();
  void AskResetProgress();
  void CancelResetProgress();
  /// Clears the progress (diamonds, best distance, power-ups, balls), keeps the settings, and goes
  /// back to a fresh start menu.
  void ConfirmResetProgress();

  /// A setting's value as the panel writes it ("80 %", "ON", "4x", "0.05 g").
  static std::string ValueText(const std::string& setting);
  /// Whether an on/off setting at `value` reads ON (the sound is on while `Muted` is 0).
  static bool IsOn(Settings::Id id, std::int32_t value);

  static void Describe(platform::ClassBuilder<SettingsMenu>& c);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void StepBy(const std::string& setting, int direction);
};

}  // namespace rollway
