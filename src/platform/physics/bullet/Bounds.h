#pragma once

#include <glm/vec3.hpp>
#include <glm/vector_relational.hpp>

namespace platform::detail {

/// Whether two axis-aligned boxes, given by their lowest and highest corners, come within `margin`.
inline bool BoundsTouch(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB,
                        const glm::vec3& maxB, float margin) {
  return glm::all(glm::lessThanEqual(minA, maxB + margin)) &&
         glm::all(glm::lessThanEqual(minB, maxA + margin));
}

}  // namespace platform::detail
