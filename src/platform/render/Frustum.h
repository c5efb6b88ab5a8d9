#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Bounds.h"

namespace platform {

/// The six planes of a view volume, taken from its view-projection matrix, each pointing inward.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  /// Whether any part of the box may be inside: false only when the box lies wholly outside one
  /// plane (a box near a corner can pass without being seen; culling only needs no false "outside").
  bool Intersects(const Bounds& box) const;

 private:
  std::array<glm::vec4, 6> planes_;
};

}  // namespace platform
