/*
 * Builds the settings screen with its reset question and turns button presses into stored
 * settings. Buttons carry an operation name and, in a setting's row, the setting's name as
 * argument; Describe ties the operation names to the methods here. A step or a toggle changes the
 * value through Settings, syncs it to disk and applies it to the engine. The handlers leave the
 * labels alone: OnFrame reads the values back and redraws the rows listed in valueLabels while the
 * screen is up. Build has to fill that list and the two panel references before any of this shows.
 */
#include "ui/SettingsMenu.h"

#include <fmt/format.h>

#include <algorithm>

#include "audio/SoundManager.h"
#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "game/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "ui/GameUiBuilder.h"

namespace rollway {
namespace {

// Lookup for the press handlers, whose setting name arrives as a button's argument. An unknown
// name is logged and gives an empty result, so the handler returns before it clicks, stores or
// applies. OnFrame and ValueText ask Settings::FromName directly, since logging there would repeat
// on each frame the screen is shown.
std::optional<Settings::Id> Known(const std::string& setting) {
  std::optional<Settings::Id> id = Settings::FromName(setting);
  if (!id) platform::Log::Error("no setting named \"" + setting + "\"");
  return id;
}

/// The step of one press of - or +.
int StepOf(Settings::Id id) {
  // Steps are in stored units, not shown ones: the dead zone is kept in hundredths of a g, so 5
  // takes it from 0.05 g to 0.10 g, while 10 takes a volume from 80 % to 90 %.
  switch (id) {
    case Settings::Id::MusicVolume:
    case Settings::Id::EffectsVolume:
      return 10;
    case Settings::Id::TiltSensitivity:
      return 25;
    case Settings::Id::DeadZone:
      return 5;
    // Anti-aliasing does not come here from StepBy, which walks its own list of values instead.
    default:
      return 1;
  }
}

constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;

/// Where a row of the settings sits: in one of two columns on a wide screen, in the one column of a
/// phone held upright.
struct RowAt {
  glm::vec2 wide;
  glm::vec2 upright;
};

/// Hangs a control of a row `dx` right of the row's place, in both.
template <class Control>
Control& InRow(Control& control, const RowAt& at, float dx, glm::vec2 size) {
  // Sets both layouts, replacing the empty position and size the rows pass when they create a
  // control, and returns the control so that a builder call can be wrapped in place. The name of
  // row 0, with dx -118, lands at x -262 - 118 = -380 on a wide screen and at -118 upright.
  control.Place(kCentre, at.wide + glm::vec2(dx, 0), size);
  control.PlacePortrait(kCentre, at.upright + glm::vec2(dx, 0), size);
  return control;
}

/// A row of the settings panel: the name, then either − value + or one button showing the value.
void SettingRow(GameUiBuilder& ui, platform::GameObject& card, SettingsMenu& menu, const char* setting,
                const char* caption, const RowAt& at, bool toggle) {
  using platform::TextAnchor;
  platform::GameObject& row = ui.Object(card, std::string(setting) + "Row");
  InRow(ui.AddLabel(row, "Name", kCentre, {}, {}, 28, caption, TextAnchor::MiddleLeft), at, -118, {230, 60});
  if (toggle) {
    platform::Button& change = InRow(
        ui.AddButton(row, "Toggle", kCentre, {}, {}, Palette::kBlue, "", 0, "SettingsMenu.Toggle", setting),
        at, 132, {220, 64});
    // The value is written on the button itself, so its label hangs under the button's object and
    // needs no place of its own in the two layouts.
    platform::Label& value = ui.AddLabel(change.Owner(), "Label", kCentre, {0, 0}, {220, 60}, 28, "");
    // The fields go in the order setting, label, decrease, increase, toggle. A control the row
    // lacks stays an empty reference, which OnFrame tests before use.
    menu.valueLabels.push_back({setting, value, {}, {}, change});
    return;
  }
  // The minus sign, as wide as the plus: a hyphen is a third of it.
  platform::Button& decrease = InRow(ui.AddButton(row, "Decrease", kCentre, {}, {}, Palette::kBlue, "\u2212",
                                                  40, "SettingsMenu.Decrease", setting),
                                     at, 50, {64, 64});
  // The offsets and widths fit each other: 50 + 64/2 and 132 - 100/2 are both 82, and 132 + 100/2
  // and 214 - 64/2 are both 182, so the three controls meet edge to edge. Widening one means
  // moving its neighbours.
  platform::Label& value = InRow(ui.AddLabel(row, "Value", kCentre, {}, {}, 28, ""), at, 132, {100, 60});
  platform::Button& increase = InRow(ui.AddButton(row, "Increase", kCentre, {}, {}, Palette::kBlue, "+", 40,
                                                  "SettingsMenu.Increase", setting),
                                     at, 214, {64, 64});
  menu.valueLabels.push_back({setting, value, decrease, increase, {}});
}

/// The question before the progress is wiped, over the settings card.
platform::GameObject& BuildConfirmReset(GameUiBuilder& ui, platform::GameObject& settings) {
  // A child of the settings screen, so hiding the settings hides the question too.
  platform::Panel& confirm = ui.Screen(settings, "ConfirmResetUI");
  // As narrow as a phone held upright.
  platform::GameObject& box = ui.Card(confirm.Owner(), "Card", kCentre, {0, 0}, {680, 380});
  ui.AddLabel(box, "Title", kCentre, {0, -120}, {640, 70}, 48, "RESET PROGRESS?").outline = true;
  ui.AddLabel(box, "Text", kCentre, {0, -40}, {640, 80}, 26,
              "Diamonds, best distance, balls and power-ups\nwill be lost. Settings are kept.");
  // Cancel first, where the focus starts: two presses of Enter never wipe the progress.
  platform::Button& cancel = ui.AddButton(box, "CancelButton", kCentre, {160, 100}, {280, 84}, Palette::kGrey,
                                          "CANCEL", 36, "SettingsMenu.CancelResetProgress");
  ui.AddButton(box, "ConfirmButton", kCentre, {-160, 100}, {280, 84}, Palette::kRed, "RESET", 36,
               "SettingsMenu.ConfirmResetProgress");
  // Going back from the question presses CANCEL, which leaves the settings open behind it.
  confirm.backButton = cancel;
  return confirm.Owner();
}

}  // namespace

void SettingsMenu::Build(GameUiBuilder& ui, platform::GameObject& canvas) {
  using platform::TextAnchor;
  // A whole screen of the card's colour rather than a card over the dimmed menu: the card would
  // reach the menu's corners and cut its EXIT button and its diamonds in two.
  platform::Panel& panel = ui.Screen(canvas, "SettingsUI", Palette::kCard);
  SettingsUI = panel.Owner();
  platform::GameObject& card = ui.Card(panel.Owner(), "Card", kCentre, {0, 0}, {1040, 680});
  card.Get<platform::Widget>()->PlacePortrait(kCentre, {0, 0}, {720, 1240});
  platform::Label& title = ui.AddLabel(card, "Title", kCentre, {0, -285}, {600, 70}, 52, "SETTINGS");
  title.PlacePortrait(kCentre, {0, -540}, {600, 70});
  title.outline = true;
  // Two columns of five rows on a wide screen; one column of ten held upright.
  auto at = [](int row) {
    constexpr float kLeft = -262;
    constexpr float kRight = 262;
    const int inColumn = row % 5;
    return RowAt{{row < 5 ? kLeft : kRight, -195 + 90 * static_cast<float>(inColumn)},
                 {0, -440 + 86 * static_cast<float>(row)}};
  };
  SettingRow(ui, card, *this, "MusicVolume", "Music", at(0), false);
  SettingRow(ui, card, *this, "EffectsVolume", "Effects", at(1), false);
  SettingRow(ui, card, *this, "Muted", "Sound", at(2), true);
  SettingRow(ui, card, *this, "FrameTimeReadout", "Frame time", at(3), true);
  SettingRow(ui, card, *this, "AntiAliasing", "Anti-aliasing", at(4), false);
  SettingRow(ui, card, *this, "TiltSensitivity", "Sensitivity", at(5), false);
  SettingRow(ui, card, *this, "DeadZone", "Dead zone", at(6), false);
  SettingRow(ui, card, *this, "InvertSteering", "Invert", at(7), true);
  SettingRow(ui, card, *this, "Vibration", "Vibration", at(8), true);
  platform::GameObject& centre = ui.Object(card, "TiltCentreRow");
  const RowAt centreAt = at(9);
  InRow(ui.AddLabel(centre, "Name", kCentre, {}, {}, 28, "Centre", TextAnchor::MiddleLeft), centreAt, -118,
        {230, 60});
  // The centre has neither steps nor a toggle, so its three button references stay empty. It is
  // listed all the same, which is how its text follows a press of SET.
  valueLabels.push_back(
      {"TiltCentre",
       InRow(ui.AddLabel(centre, "Value", kCentre, {}, {}, 28, ""), centreAt, 40, {110, 60}),
       {},
       {},
       {}});
  InRow(
      ui.AddButton(centre, "SetCentre", kCentre, {}, {}, Palette::kBlue, "SET", 28, "SettingsMenu.SetCentre"),
      centreAt, 170, {150, 64});

  ui.AddButton(card, "ResetProgressButton", kCentre, {-210, 268}, {360, 76}, Palette::kRed, "RESET PROGRESS",
               30, "SettingsMenu.AskResetProgress")
      .PlacePortrait(kCentre, {0, 440}, {360, 76});
  platform::Button& back = ui.AddButton(card, "BackButton", kCentre, {210, 268}, {300, 76}, Palette::kGrey,
                                        "BACK", 34, "SettingsMenu.Close");
  back.PlacePortrait(kCentre, {0, 540}, {360, 76});
  panel.backButton = back;
  ConfirmResetUI = BuildConfirmReset(ui, panel.Owner());
}

void SettingsMenu::OnCreate() {
  // Build leaves both objects active; they are hidden here, and Open and AskResetProgress show
  // them again.
  if (SettingsUI) SettingsUI->SetActive(false);
  if (ConfirmResetUI) ConfirmResetUI->SetActive(false);
}

// Puts the stored values into effect once at the start; after that StepBy and Toggle apply each
// change as it is made.
void SettingsMenu::OnStart() { Settings::Apply(GetEngine()); }

void SettingsMenu::OnFrame() {
  if (!SettingsUI || !SettingsUI->ActiveInHierarchy()) return;
  for (const ValueLabel& value : valueLabels) {
    // The text is set before the name is looked up, so a row with an unknown name shows "?" and is
    // then skipped.
    if (value.label) value.label->SetText(ValueText(value.setting));
    const std::optional<Settings::Id> id = Settings::FromName(value.setting);
    if (!id) continue;
    const Settings::Entry& entry = Settings::Of(*id);
    const std::int32_t now = Settings::Get(*id);
    // A step that would change nothing is not offered.
    if (value.decrease) value.decrease->interactable = now > entry.min;
    if (value.increase) value.increase->interactable = now < entry.max;
    if (value.toggle) {
      // On in green, off in grey: the two look apart at a glance, not only by their words.
      const glm::vec4 look = IsOn(*id, now) ? Palette::kGreen : Palette::kGrey;
      // Recoloured only when the state has changed, not on each frame.
      if (value.toggle->normalColor != look) GameUiBuilder::Colour(*value.toggle, look);
    }
  }
}

bool SettingsMenu::IsOn(Settings::Id id, std::int32_t value) {
  // "Muted" is the one whose 1 turns something off: the sound.
  return id == Settings::Id::Muted ? value == 0 : value == 1;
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
    // Stored in hundredths of a g: 5 reads "0.05 g".
    case Settings::Id::DeadZone:
      return fmt::format("{:.2f} g", value / 100.0);
    // Stored in thousandths, unlike the dead zone: 250 reads "0.25 g".
    case Settings::Id::TiltCentre:
      return fmt::format("{:.2f} g", value / 1000.0);
    case Settings::Id::AntiAliasing:
      // Negative means the choice is left to the renderer, 0 is off, and any other value is the
      // sample count: -1 reads "AUTO", 4 reads "4x".
      return value < 0 ? "AUTO" : value == 0 ? "OFF" : fmt::format("{}x", value);
    case Settings::Id::Muted:
      return IsOn(*id, value) ? "ON" : "MUTED";
    default:
      return IsOn(*id, value) ? "ON" : "OFF";
  }
}

void SettingsMenu::Open() {
  SoundManager::Click();
  if (SettingsUI) SettingsUI->SetActive(true);
}

void SettingsMenu::Close() {
  SoundManager::Click();
  // Hiding the settings alone would leave the question marked active, and it would be there again
  // at the next Open.
  if (ConfirmResetUI) ConfirmResetUI->SetActive(false);
  if (SettingsUI) SettingsUI->SetActive(false);
}

// Shared by Increase and Decrease, with a direction of 1 or -1. The new value is stored first,
// then synced, then applied to the engine, and OnFrame shows it on its next pass.
void SettingsMenu::StepBy(const std::string& setting, int direction) {
  const std::optional<Settings::Id> id = Known(setting);
  if (!id) return;
  SoundManager::Click();
  if (*id == Settings::Id::AntiAliasing) {
    // Through the renderer's choice, off, 2x and 4x, in that order.
    constexpr std::int32_t kChoices[] = {-1, 0, 2, 4};
    const std::int32_t now = Settings::Get(*id);
    int at = 0;
    while (at < 3 && kChoices[at] != now) ++at;
    // The clamp stops at the ends instead of wrapping round: from 0, at place 1, a step up gives
    // 2, and from 4 a further step up stays at 4. A stored value that is not in the list ends the
    // search at place 3 and so steps as 4 does.
    Settings::Set(*id, kChoices[std::clamp(at + direction, 0, 3)]);
  } else {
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
  // Works on the stored number, not on what the button reads: with Muted at 0 the button says ON,
  // and a press stores 1, which reads MUTED. Any value other than 1 becomes 1.
  Settings::Set(*id, Settings::Get(*id) == 1 ? 0 : 1);
  GlobalValue::SyncToDisk();
  Settings::Apply(GetEngine());
}

void SettingsMenu::SetCentre() {
  SoundManager::Click();
  // With no input system the stored centre stays as it was.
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
  // With no store nothing is cleared and the question stays up. A failed reset below ends the same
  // way, apart from the logged error: no sync and no scene load.
  if (store == nullptr) return;
  if (!Settings::ResetProgress(*store)) {
    platform::Log::Error("the progress could not be reset");
    return;
  }
  GlobalValue::SyncToDisk();
  // Cleared before the load, so that the new scene comes up at the start menu and not in a running
  // game.
  GlobalValue::restartAndStartGameImmediately = false;
  GetEngine().LoadSceneAsync(kPlayingScene);
}

void SettingsMenu::Describe(platform::ClassBuilder<SettingsMenu>& c) {
  // These names have to match what follows "SettingsMenu." in the strings given to the buttons.
  // Renaming a method's entry here means renaming it there as well.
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
