/*
 * Boxes grow from a set of points, and a transformed box is refitted around its eight moved
 * corners.
 */
#include "platform/render/Bounds.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace platform {

Bounds Bounds::Around(std::span<const glm::vec3> points) {
  if (points.empty()) return {};
  // Starting from a real point keeps the origin out of boxes that do not reach it.
  Bounds bounds{points.front(), points.front()};
  for (const glm::vec3& point : points) {
    bounds.min = glm::min(bounds.min, point);
    bounds.max = glm::max(bounds.max, point);
  }
  return bounds;
}

bool Bounds::Contains(const glm::vec3& point) const {
  return glm::all(glm::lessThanEqual(min, point)) && glm::all(glm::lessThanEqual(point, max));
}

Bounds Bounds::Transformed(const glm::mat4& transform) const {
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of `i` choose max over min on x, y and z: 5 gives max.x, min.y, max.z.
    const glm::vec3 corner((i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y,
                           (i & 4) != 0 ? max.z : min.z);
    corners[i] = glm::vec3(transform * glm::vec4(corner, 1.0f));
  }
  return Around(corners);
}

}  // namespace platform
