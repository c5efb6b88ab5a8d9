#pragma once

#include <glm/vec3.hpp>

namespace platform {

class Collider;
class GameObject;
class RigidBody;

/// A contact that began in the last physics step, as handed to `Component::OnCollisionBegin` on the
/// object that carries one of the two colliders. It describes the other side. The pointers are valid
/// only during the hook call.
struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The object that carries the other collider.
  GameObject* gameObject = nullptr;
  /// The body the other collider belongs to, or null for a static collider.
  RigidBody* body = nullptr;
  /// Where the two touch, in world space.
  glm::vec3 point{0};
  /// Unit vector in world space pointing from the other collider toward this one: the direction in
  /// which this side is pushed.
  glm::vec3 normal{0};
  /// Velocity of this side relative to the other at the contact point, as it was before the step that
  /// resolved the contact (so `-dot(relativeVelocity, normal)` is the impact speed).
  glm::vec3 relativeVelocity{0};
};

}  // namespace platform
