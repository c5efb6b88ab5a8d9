#pragma once

namespace platform {

class Input;

/// Something that delivers device events (keys, pointer, controller) to `Input` at the start of
/// each frame, before the tilt sources are polled, so that what it feeds counts for this frame.
class InputEventSource {
 public:
  virtual ~InputEventSource() = default;

  /// Takes the events that arrived since the last frame and hands them to `input` (through
  /// `PressKey`, `SetKeyHeld` and `PushPointerEvent`) and to whatever tilt sources want them.
  virtual void Pump(Input& input) = 0;
};

}  // namespace platform
