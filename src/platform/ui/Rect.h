#pragma once

#include <glm/vec2.hpp>

namespace platform {

/// A rectangle on the screen in pixels: `x` and `y` are its top-left corner, measured from the
/// top-left of the screen, y down (as window and touch coordinates are).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(const glm::vec2& point) const {
    return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
