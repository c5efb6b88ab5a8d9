#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputEventSource.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/TiltSource.h"

namespace platform {

/// The input system: the accelerometer reading, key presses and this frame's pointer events.
/// Add it to the engine (`engine.AddSystem(std::make_unique<Input>())`, or `Input::CreateStandard()`
/// for the device sources) and reach it with `GetEngine().GetSystem<Input>()`.
///
/// Every frame, in `BeginFrame`: (1) the event sources pump what arrived since the last frame;
/// (2) the presses and pointer events queued since the last frame become this frame's; (3) every
/// tilt source is polled, in the order added; (4) the reading is the fixed tilt if one is set,
/// else the reading of the first source that reported one, else the resting reading (0, 0, −1).
/// All sources are polled every frame, even those a fixed tilt hides, so each keeps its own state
/// current (a ramping emulator keeps ramping).
class Input : public EngineSystem {
 public:
  /// The reading of a device lying flat, screen up, at rest.
  static constexpr glm::vec3 kRestingReading{0, 0, -1};
  /// The largest reading an accelerometer reports on any axis, in g (phones' sensors span ±2 to
  /// ±16 g). Every reading, from any source or `SetTilt`, is held within it, and a component that
  /// is not a number reads 0, so no value read from a device, a file or a script can carry the ball
  /// off to infinity.
  static constexpr float kMaxReading = 16;
  /// The reading within ±`kMaxReading` on each axis.
  static glm::vec3 Bounded(const glm::vec3& reading);

  /// An input system with no sources: the reading rests unless `SetTilt` says otherwise.
  Input();
  ~Input() override;

  /// An input system with the usual sources: SDL's events (once the window has initialised SDL's
  /// video), the device's accelerometer (phones), then the desktop tilt emulator. Make it before the
  /// window initialises SDL, so that the accelerometer is not also opened as a joystick.
  static std::unique_ptr<Input> CreateStandard();

  // --- Reading ----------------------------------------------------------------------------------
  /// This frame's accelerometer reading in g, the direction of gravity in the screen's axes as the
  /// player sees them: x positive when the device is tilted right, y positive when its top edge dips
  /// away from the player, about (0, 0, −1) when it lies flat at rest, screen up.
  glm::vec3 Accelerometer() const { return reading_; }
  /// True only during the frame in which the key went down.
  bool WasPressed(Key key) const { return pressed_[Index(key)]; }
  /// Marks this frame's press of the key as used (by the UI, say): `WasPressed` reads false for it
  /// from now until the frame ends, so two handlers never both act on one press.
  void ConsumePress(Key key) { pressed_[Index(key)] = false; }
  /// True while a device reports the key as down (a key pressed with `PressKey` is never held).
  bool IsHeld(Key key) const { return held_[Index(key)]; }
  /// True during the frame after the window lost the focus or was minimised (the player switched
  /// away): what a game pauses on.
  bool FocusLost() const { return focusLost_; }
  /// True during the frame after the window got the focus back (or came back from minimised).
  bool FocusGained() const { return focusGained_; }
  /// True from the frame of a lost focus until the frame the focus comes back: the player is away,
  /// and what runs on a timer for the player to answer (a prompt) waits for them.
  bool Away() const { return away_; }
  /// This frame's pointer events, in the order they happened.
  const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }

  // --- Feeding ----------------------------------------------------------------------------------
  /// The key counts as pressed during the next frame (the console, tests and event sources use it).
  void PressKey(Key key);
  /// Whether a device holds the key down; event sources call it with the key's down and up.
  void SetKeyHeld(Key key, bool held) { held_[Index(key)] = held; }
  /// The window lost the focus or was minimised: `FocusLost` reads true during the next frame.
  void NotifyFocusLost() { queuedFocusLost_ = true; }
  /// The window got the focus back: `FocusGained` reads true during the next frame and `Away` false.
  void NotifyFocusGained() { queuedFocusGained_ = true; }
  /// Tells event sources whether a press at a point of the window (0 to 1 across and down) lands on
  /// something that takes it (a control of the UI): such a press, held or moved, does not also
  /// steer. Null: nothing takes presses.
  void SetPointerClaim(std::function<bool(glm::vec2)> claim) { pointerClaim_ = std::move(claim); }
  bool PointerClaimed(glm::vec2 normalised) const { return pointerClaim_ && pointerClaim_(normalised); }
  /// The event becomes one of the next frame's pointer events.
  void PushPointerEvent(const PointerEvent& event);
  /// A fixed reading, which overrides every source until `ClearTilt`. `Accelerometer` gives it at
  /// once, so a caller between frames reads back what it set.
  void SetTilt(const glm::vec3& reading);
  /// Gives the reading back to the sources, from the next frame on.
  void ClearTilt();
  const std::optional<glm::vec3>& FixedTilt() const { return fixedTilt_; }

  // --- Sources ----------------------------------------------------------------------------------
  /// Adds a tilt source after those already added (earlier sources take precedence).
  template <class T>
  T& AddTiltSource(std::unique_ptr<T> source) {
    T& added = *source;
    tiltSources_.push_back(std::move(source));
    return added;
  }
  /// The first tilt source of type T, or null.
  template <class T>
  T* FindTiltSource() const {
    for (const auto& source : tiltSources_) {
      if (auto* found = dynamic_cast<T*>(source.get())) return found;
    }
    return nullptr;
  }
  /// Adds an event source; event sources pump in the order added.
  template <class T>
  T& AddEventSource(std::unique_ptr<T> source) {
    T& added = *source;
    eventSources_.push_back(std::move(source));
    return added;
  }
  template <class T>
  T* FindEventSource() const {
    for (const auto& source : eventSources_) {
      if (auto* found = dynamic_cast<T*>(source.get())) return found;
    }
    return nullptr;
  }

  /// Called at the end of every `BeginFrame` with the frame's input as everything will read it,
  /// before anything has (a recorder, say). Empty: none.
  void SetFrameObserver(std::function<void(const Input&)> observer) { frameObserver_ = std::move(observer); }

  void BeginFrame() override;

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  std::vector<std::unique_ptr<InputEventSource>> eventSources_;
  std::vector<std::unique_ptr<TiltSource>> tiltSources_;
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> queuedPresses_{};
  std::array<bool, kKeyCount> held_{};
  std::vector<PointerEvent> pointerEvents_;
  std::vector<PointerEvent> queuedPointerEvents_;
  std::optional<glm::vec3> fixedTilt_;
  std::function<bool(glm::vec2)> pointerClaim_;
  bool focusLost_ = false;
  bool queuedFocusLost_ = false;
  bool focusGained_ = false;
  bool queuedFocusGained_ = false;
  bool away_ = false;
  glm::vec3 reading_ = kRestingReading;
  std::function<void(const Input&)> frameObserver_;
};

}  // namespace platform
