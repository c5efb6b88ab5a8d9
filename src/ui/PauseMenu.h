#pragma once

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace rollway {

class GameUiBuilder;

/// Pausing a run: the HUD's pause button, Escape, P and a gamepad's start button, and the window
/// losing its focus, pause the game (`GameManager.Gamepause`) and show the pause panel (resume,
/// restart, settings, quit to the menu). While paused game time stands still, so nothing moves and
/// no countdown runs; resuming (`UnPause`) lets it go on where it stopped. R restarts the run.
///
/// It sits on an object that stays active (the canvas), so it hears the keys in every panel state.
class PauseMenu : public platform::Component, public IListener {
 public:
  platform::Ref<platform::GameObject> PauseUI;

  /// Puts the pause panel on `canvas` (`PauseUI`: a dimmed screen with a card of RESUME, which
  /// Escape presses too, RESTART, SETTINGS and QUIT TO MENU).
  void Build(GameUiBuilder& ui, platform::GameObject& canvas);

  /// Pauses a run that is being played; nothing otherwise.
  void Pause();
  /// Resumes a paused run.
  void Resume();
  /// Starts a new run at once (the menu's `Restart`).
  void RestartRun();
  /// Ends the run and goes back to the start menu.
  void QuitToMenu();

  void IPause() override;
  void IUnPause() override;

  static void Describe(platform::ClassBuilder<PauseMenu>& c);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void StopTime(bool stop);

  bool timeStopped = false;
  float timeScaleBefore = 1;
};

}  // namespace rollway
