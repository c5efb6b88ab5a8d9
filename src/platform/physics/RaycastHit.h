#pragma once

#include <glm/vec3.hpp>

namespace platform {

class Collider;

/// The nearest collider a ray met (see `PhysicsWorld::Raycast`).
struct RaycastHit {
  /// Where the ray met the collider's surface, in world space.
  glm::vec3 point{0};
  /// The surface's unit normal there, facing the ray's origin.
  glm::vec3 normal{0};
  /// Distance from the ray's origin to `point`.
  float distance = 0;
  /// The collider that was hit; valid until the collider is destroyed.
  Collider* collider = nullptr;
};

}  // namespace platform
