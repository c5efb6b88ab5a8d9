#pragma once

#include <glm/vec2.hpp>

namespace platform {

/// One pointer event of a frame: a mouse button or a finger going down, moving while down, or
/// going up. The UI reads these to find taps on its controls.
struct PointerEvent {
  enum class Phase { Down, Move, Up };

  Phase phase = Phase::Down;
  /// Position in the window, normalised: (0, 0) is the top-left corner, (1, 1) the bottom-right,
  /// whatever the window's size in pixels (the UI maps it onto its canvas).
  glm::vec2 position{0, 0};
  /// Which pointer: `kMouse` for the mouse, a finger's id for touches, so that fingers can be told apart.
  long long pointerId = kMouse;

  static constexpr long long kMouse = -1;

  bool operator==(const PointerEvent&) const = default;
};

}  // namespace platform
