#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>

#include "platform/input/InputEventSource.h"

namespace platform {

class TiltEmulator;

/// Takes SDL's window events each frame and turns them into input: keys (pressed and held) for
/// `Input` and the `TiltEmulator`, the left mouse button and touches as pointer events, the mouse
/// steering the emulator while its button is held, and the first game controller: its d-pad as the
/// arrow keys, its left stick and (when it has one) its motion sensor for the emulator.
///
/// It does nothing until SDL's video subsystem is running (the window starts it), so it costs
/// nothing headless; then it also starts SDL's game-controller subsystem. SDL has one event queue,
/// so this is the one place that polls it.
class SdlEventPump : public InputEventSource {
 public:
  SdlEventPump();
  ~SdlEventPump() override;
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  void Pump(Input& input) override;

  /// The user asked to close the window (or the system asked the program to quit).
  bool QuitRequested() const { return quitRequested_; }
  /// Whether the player asked (F11 or Alt+Enter) to switch full screen on or off since the last
  /// call; an even number of asks cancel out.
  bool TakeFullScreenToggle() { return std::exchange(fullScreenToggled_, false); }
  bool HasController() const { return controller_ != nullptr; }

  /// Turns a controller accelerometer sample (m/s², away from the earth; x right, y out of the face
  /// of the buttons, z toward the player) into a reading in the convention of a device lying flat
  /// (g, toward the earth), so a controller held level reads about (0, 0, −1) and rolling it right
  /// gives a positive x.
  static glm::vec3 ControllerToReading(const glm::vec3& sample);

 private:
  void OpenFirstController();
  void CloseController();
  void Handle(const void* event, Input& input, TiltEmulator* emulator);
  glm::vec2 NormalisedInWindow(unsigned windowId, int x, int y) const;

  void* controller_ = nullptr;  // SDL_GameController, opaque so that SDL stays out of this header
  int controllerInstance_ = -1;
  bool controllerMotion_ = false;
  bool controllersStarted_ = false;
  bool mouseDown_ = false;
  // The press was taken by something on the screen (a control): it does not steer.
  bool mouseClaimed_ = false;
  bool quitRequested_ = false;
  bool fullScreenToggled_ = false;
};

}  // namespace platform
