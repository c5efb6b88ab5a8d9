#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace platform {

/// Strips along a screen's edges that something other than the UI covers (an ad banner, a notch),
/// in pixels.
struct ScreenInsets {
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;

  bool operator==(const ScreenInsets&) const = default;
  /// What they leave of a screen of this size.
  Rect Inside(glm::ivec2 screen) const {
    return {left, top, std::max(0.0f, static_cast<float>(screen.x) - left - right),
            std::max(0.0f, static_cast<float>(screen.y) - top - bottom)};
  }
};

}  // namespace platform
