/*
 * Runs the settings panel: the operations name a setting, the name is resolved to an id, and the
 * new value is stored, synced to disk and applied to the engine in that order. The labels are not
 * touched by those operations; OnFrame reads the stored values back while the panel is visible.
 * Resetting the progress takes a second panel's confirmation and ends by reloading the playing
 * scene.
 */
#include "ui/SettingsMenu.h"

#include <fmt/format.h>

#include <algorithm>

#include "audio/SoundManager.h"
#include "game/GlobalValue.h"
#include "game/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "scenes/Scenes.h"

namespace rollway {
namespace {

// Turns a name into an id for the operations that change a setting, which stop on an empty result.
// ValueText looks names up directly instead, since it runs every frame and would repeat the log
// entry each time.
std::optional<Settings::Id> Known(const std::string& setting) {
  std::optional<Settings::Id> id = Settings::FromName(setting);
  if (!id) platform::Log::Error("no setting named \"" + setting + "\"");
  return id;
}

/// The step of one press of - or +.
int StepOf(Settings::Id id) {
  // Steps are in stored units, not in displayed ones: the dead zone is kept in hundredths of a g,
  // so its 5 shows as 0.05 g.
  switch (id) {
    case Settings::Id::MusicVolume:
    case Settings::Id::EffectsVolume:
      return 10;
    case Settings::Id::TiltSensitivity:
      return 25;
    case Settings::Id::DeadZone:
      return 5;
    default:
      return 1;
  }
}

}  // namespace

void SettingsMenu::OnCreate() {
  if (SettingsUI) SettingsUI->SetActive(false);
  if (ConfirmResetUI) ConfirmResetUI->SetActive(false);
}

// Puts the stored settings into force when the scene starts, before the panel has been opened.
void SettingsMenu::OnStart() { Settings::Apply(GetEngine()); }

void SettingsMenu::OnFrame() {
  if (!SettingsUI || !SettingsUI->ActiveInHierarchy()) return;
  for (const ValueLabel& value : valueLabels) {
    if (value.label) value.label->SetText(ValueText(value.setting));
  }
}

std::string SettingsMenu::ValueText(const std::string& setting) {
  const std::optional<Settings::Id> id = Settings::FromName(setting);
  if (!id) return "?";
  const int value = Settings::Get(*id);
  switch (*id) {
    case Settings::Id::MusicVolume:
    case Settings::Id::EffectsVolume:
    case Settings::Id::TiltSensitivity:
      return fmt::format("{} %", value);
    case Settings::Id::DeadZone:
      // The two tilt values have different scales: a dead zone of 5 and a centre of 50 both read
      // "0.05 g".
      return fmt::format("{:.2f} g", value / 100.0);
    case Settings::Id::TiltCentre:
      return fmt::format("{:.2f} g", value / 1000.0);
    case Settings::Id::AntiAliasing:
      return value < 0 ? "AUTO" : value == 0 ? "OFF" : fmt::format("{}x", value);
    case Settings::Id::Muted:
      return value == 1 ? "MUTED" : "ON";
    default:
      return value == 1 ? "ON" : "OFF";
  }
}

void SettingsMenu::Open() {
  SoundManager::Click();
  if (SettingsUI) SettingsUI->SetActive(true);
}

void SettingsMenu::Close() {
  SoundManager::Click();
  // Closing also withdraws an open confirmation, so it is not still showing when the panel is
  // opened again.
  if (ConfirmResetUI) ConfirmResetUI->SetActive(false);
  if (SettingsUI) SettingsUI->SetActive(false);
}

void SettingsMenu::StepBy(const std::string& setting, int direction) {
  const std::optional<Settings::Id> id = Known(setting);
  if (!id) return;
  SoundManager::Click();
  if (*id == Settings::Id::AntiAliasing) {
    // Through the renderer's choice, off, 2x and 4x, in that order.
    constexpr std::int32_t kChoices[] = {-1, 0, 2, 4};
    const std::int32_t now = Settings::Get(*id);
    // The search ends at index 3 even without a match, so a value outside the list counts as 4x.
    // From 2x, at index 2, one step up gives index 3, and a further one is clamped there rather
    // than wrapping round to -1.
    int at = 0;
    while (at < 3 && kChoices[at] != now) ++at;
    Settings::Set(*id, kChoices[std::clamp(at + direction, 0, 3)]);
  } else {
    // A music volume of 80 with direction -1 becomes 80 - 10 = 70.
    Settings::Set(*id, Settings::Get(*id) + direction * StepOf(*id));
  }
  GlobalValue::SyncToDisk();
  Settings::Apply(GetEngine());
}

void SettingsMenu::Increase(const std::string& setting) { StepBy(setting, 1); }
void SettingsMenu::Decrease(const std::string& setting) { StepBy(setting, -1); }

void SettingsMenu::Toggle(const std::string& setting) {
  const std::optional<Settings::Id> id = Known(setting);
  if (!id) return;
  SoundManager::Click();
  // Any stored value other than 1 turns into 1, so the result is always 0 or 1.
  Settings::Set(*id, Settings::Get(*id) == 1 ? 0 : 1);
  GlobalValue::SyncToDisk();
  Settings::Apply(GetEngine());
}

void SettingsMenu::SetCentre() {
  SoundManager::Click();
  if (const auto* input = GetEngine().GetSystem<platform::Input>())
    Settings::SetCentre(input->Accelerometer());
  GlobalValue::SyncToDisk();
}

void SettingsMenu::AskResetProgress() {
  SoundManager::Click();
  if (ConfirmResetUI) ConfirmResetUI->SetActive(true);
}

void SettingsMenu::CancelResetProgress() {
  SoundManager::Click();
  if (ConfirmResetUI) ConfirmResetUI->SetActive(false);
}

void SettingsMenu::ConfirmResetProgress() {
  SoundManager::Click();
  platform::Preferences* store = GetEngine().GetPreferences();
  if (store == nullptr) return;
  // A failed reset returns here, leaving the scene running and the confirmation panel open.
  if (!Settings::ResetProgress(*store)) {
    platform::Log::Error("the progress could not be reset");
    return;
  }
  GlobalValue::SyncToDisk();
  // Cleared before the load, so that the new scene waits in the start menu instead of starting a
  // run.
  GlobalValue::restartAndStartGameImmediately = false;
  GetEngine().LoadSceneAsync(kPlayingScene);
}

void SettingsMenu::Describe(platform::ClassBuilder<SettingsMenu>& c) {
  c.Operation("Open", &SettingsMenu::Open)
      .Operation("Close", &SettingsMenu::Close)
      .Operation("Increase", &SettingsMenu::Increase)
      .Operation("Decrease", &SettingsMenu::Decrease)
      .Operation("Toggle", &SettingsMenu::Toggle)
      .Operation("SetCentre", &SettingsMenu::SetCentre)
      .Operation("AskResetProgress", &SettingsMenu::AskResetProgress)
      .Operation("CancelResetProgress", &SettingsMenu::CancelResetProgress)
      .Operation("ConfirmResetProgress", &SettingsMenu::ConfirmResetProgress);
}

}  // namespace rollway
