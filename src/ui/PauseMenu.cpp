/*
 * Turns keys, buttons and lost focus into pause requests, and answers the game's pause events with
 * the panel and the clock. Pause and Resume only ask the GameManager, and only in the fitting
 * state; IPause and IUnPause do the visible work. Every way out of a pause, including leaving the
 * scene, goes through StopTime(false), so the clock is not left standing.
 */
#include "ui/PauseMenu.h"

#include "game/DevMode.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Panel.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"

namespace rollway {
namespace {

bool StateIs(GameManager::State state) {
  return GameManager::Instance && GameManager::Instance->state == state;
}

}  // namespace

void PauseMenu::Build(GameUiBuilder& ui, platform::GameObject& canvas) {
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Panel& panel = ui.Screen(canvas, "PauseUI");
  PauseUI = panel.Owner();
  platform::GameObject& card = ui.Card(panel.Owner(), "Card", kCentre, {0, 0}, {560, 560});
  ui.AddLabel(card, "Title", kCentre, {0, -205}, {500, 80}, 64, "PAUSED").outline = true;
  platform::Button& resume = ui.AddButton(card, "ResumeButton", kCentre, {0, -90}, {400, 96}, Palette::kGreen,
                                          "RESUME", 44, "PauseMenu.Resume");
  ui.AddButton(card, "RestartButton", kCentre, {0, 22}, {400, 84}, Palette::kBlue, "RESTART", 38,
               "PauseMenu.RestartRun");
  ui.AddButton(card, "SettingsButton", kCentre, {0, 122}, {400, 84}, Palette::kBlue, "SETTINGS", 38,
               "SettingsMenu.Open");
  ui.AddButton(card, "MenuButton", kCentre, {0, 222}, {400, 76}, Palette::kGrey, "QUIT TO MENU", 34,
               "PauseMenu.QuitToMenu");
  // Needs the button made above, which is why the panel gets its back button last.
  panel.backButton = resume;
}

void PauseMenu::OnCreate() {
  if (PauseUI) PauseUI->SetActive(false);
}

void PauseMenu::Pause() {
  if (StateIs(GameManager::State::Playing)) GameManager::Instance->Gamepause();
}

void PauseMenu::Resume() {
  if (StateIs(GameManager::State::Pause)) GameManager::Instance->UnPause();
}

void PauseMenu::IPause() {
  if (PauseUI) PauseUI->SetActive(true);
  StopTime(true);
}

void PauseMenu::IUnPause() {
  if (PauseUI) PauseUI->SetActive(false);
  StopTime(false);
}

void PauseMenu::StopTime(bool stop) {
  platform::Clock& clock = GetEngine().Time();
  // Repeated calls must stop here. With a scale of 1, the first stop saves 1 and sets 0; a second
  // one would save that 0, and resuming would then restore 0 and leave the game frozen. It also
  // makes StopTime(false) harmless when nothing was stopped.
  if (stop == timeStopped) return;
  timeStopped = stop;
  if (stop) {
    timeScaleBefore = clock.TimeScale();
    clock.SetTimeScale(0);
  } else {
    clock.SetTimeScale(timeScaleBefore);
  }
}

void PauseMenu::RestartRun() {
  StopTime(false);
  // The run ends here as surely as at a game over: its distance counts.
  if (GameManager::Instance) GameManager::Instance->RecordBestDistance();
  if (MenuManager::Instance) MenuManager::Instance->Restart();
}

void PauseMenu::QuitToMenu() {
  StopTime(false);
  if (GameManager::Instance) GameManager::Instance->RecordBestDistance();
  // Back to the start menu, so the reloaded scene must not start its run at once.
  GlobalValue::restartAndStartGameImmediately = false;
  // Comes after RecordBestDistance so that the distance just recorded is part of what is synced.
  GlobalValue::SyncToDisk();
  GetEngine().LoadSceneAsync(kPlayingScene);
}

void PauseMenu::OnFrame() {
  const auto* input = GetEngine().GetSystem<platform::Input>();
  if (input == nullptr) return;
  using platform::Key;
  // An Escape that a panel used (its back button) has been taken before this frame's hooks.
  const bool toggle =
      input->WasPressed(Key::Escape) || input->WasPressed(Key::P) || input->WasPressed(Key::GamepadStart);
  if (toggle) {
    // The else matters: Pause can change the state at once, and a separate second test would then
    // resume the run on the same key press.
    if (StateIs(GameManager::State::Playing)) {
      Pause();
    } else if (StateIs(GameManager::State::Pause)) {
      Resume();
    }
  }
  // Pause ignores the request unless a run is being played, so losing focus never resumes a paused
  // game.
  if (input->FocusLost()) {
    GlobalValue::SyncToDisk();  // in the menus too, where nothing pauses
    Pause();
  }
  // R is left alone in the start menu, where there is no run to restart, and while DevMode is
  // enabled.
  if (!DevMode::enabled && input->WasPressed(Key::R) && !StateIs(GameManager::State::Menu)) RestartRun();
}

// Gives the clock its old scale back if this component goes while the game is paused.
void PauseMenu::OnDestroy() { StopTime(false); }

void PauseMenu::Describe(platform::ClassBuilder<PauseMenu>& c) {
  // The HUD's and the pause panel's buttons name these operations as text, such as
  // "PauseMenu.Resume", so a rename here must be made there too.
  c.Operation("Pause", &PauseMenu::Pause)
      .Operation("Resume", &PauseMenu::Resume)
      .Operation("RestartRun", &PauseMenu::RestartRun)
      .Operation("QuitToMenu", &PauseMenu::QuitToMenu)
      .Field("PauseUI", &PauseMenu::PauseUI);
}

}  // namespace rollway
