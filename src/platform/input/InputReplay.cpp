/*
 * Each Pump moves one recorded frame into Input; presses precede held states, and the tilt is set
 * last.
 */
#include "platform/input/InputReplay.h"

#include "platform/input/Input.h"

namespace platform {

void InputReplay::Pump(Input& input) {
  if (Done()) {
    input.ClearTilt();
    return;
  }
  // The index advances here, so afterwards Last() is this frame and Next() the following one.
  const InputFrame& frame = recording_.frames[next_++];
  for (int k = 0; k < kKeyCount; ++k) {
    const auto key = static_cast<Key>(k);
    if ((frame.pressed >> k) & 1) input.PressKey(key);
    input.SetKeyHeld(key, ((frame.held >> k) & 1) != 0);
  }
  if (frame.focusLost) input.NotifyFocusLost();
  if (frame.focusGained) input.NotifyFocusGained();
  for (const PointerEvent& pointer : frame.pointers) input.PushPointerEvent(pointer);
  input.SetTilt(frame.reading);
}

}  // namespace platform
