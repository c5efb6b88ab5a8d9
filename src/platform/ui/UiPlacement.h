#pragma once

#include <cmath>
#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace platform {

/// Where the layout put a control: its rectangle in screen pixels before any scale (its own, its
/// ancestors', an animation's), and the scale and offset that map that space onto the screen.
/// Text is laid out in the unscaled rectangle and then mapped, so a scale pulse moves glyphs
/// without laying them out again.
struct UiPlacement {
  Rect unscaled;
  glm::vec2 scale{1, 1};
  glm::vec2 offset{0, 0};
  float opacity = 1;
  /// Screen pixels per canvas unit.
  float pixelsPerUnit = 1;

  glm::vec2 Map(glm::vec2 point) const { return offset + scale * point; }
  /// The unscaled rectangle mapped onto the screen.
  Rect Screen() const {
    const glm::vec2 a = Map(unscaled.Min());
    const glm::vec2 b = Map(unscaled.Max());
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
};

}  // namespace platform
