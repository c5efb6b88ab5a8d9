/*
 * Planes come from sums and differences of matrix rows, since a clip-space point is inside when -w
 * <= x, y, z <= w; they stay unnormalised because only the sign is tested.
 */
#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>

namespace platform {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 rows[4] = {
      glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
      glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(axis * 2)] = rows[3] + rows[axis];
    planes_[static_cast<std::size_t>(axis * 2 + 1)] = rows[3] - rows[axis];
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const glm::vec4& plane : planes_) {
    // Picks the corner farthest along the inward normal: for plane (1, 0, 0, 5) and max.x = -6 the
    // result is -1, so the whole box is outside.
    const glm::vec3 farthest(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                             plane.z >= 0 ? box.max.z : box.min.z);
    if (glm::dot(glm::vec3(plane), farthest) + plane.w < 0) return false;
  }
  return true;
}

}  // namespace platform
