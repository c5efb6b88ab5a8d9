#pragma once

#include <cstddef>

#include "platform/input/InputEventSource.h"
#include "platform/input/InputRecording.h"

namespace platform {

/// Plays a recording back into `Input`, one recorded frame each frame: the presses, held keys,
/// pointer events and focus changes of that frame, and its reading as a fixed tilt (so no other
/// tilt source counts). Add it as the input's only event source, and drive each frame with the
/// recorded frame's `seconds`.
class InputReplay final : public InputEventSource {
 public:
  explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

  const InputRecording& Recording() const { return recording_; }
  /// Whether every frame has been played.
  bool Done() const { return next_ >= recording_.frames.size(); }
  /// The frame the next `Pump` plays (while not `Done`).
  const InputFrame& Next() const { return recording_.frames[next_]; }
  /// The frame the last `Pump` played, or null before the first.
  const InputFrame* Last() const { return next_ == 0 ? nullptr : &recording_.frames[next_ - 1]; }

  void Pump(Input& input) override;

 private:
  InputRecording recording_;
  std::size_t next_ = 0;
};

}  // namespace platform
