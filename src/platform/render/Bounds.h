#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace platform {

/// An axis-aligned box, for culling and picking: the smallest box around a mesh's positions, or the
/// box around those bounds after a transform.
struct Bounds {
  glm::vec3 min{0, 0, 0};
  glm::vec3 max{0, 0, 0};

  /// The box around the points; a zero box at the origin when there are none.
  static Bounds Around(std::span<const glm::vec3> points);

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  /// Half the size.
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& point) const;
  /// The axis-aligned box around this box's corners after `transform` (larger than the shape's
  /// exact bounds when the transform rotates).
  Bounds Transformed(const glm::mat4& transform) const;
};

}  // namespace platform
