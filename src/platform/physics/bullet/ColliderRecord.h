#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/physics/bullet/Pose.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace platform::detail {

enum class ShapeKind : std::uint8_t { Box, Sphere };
// Where a collider lives in the Bullet world: not at all (a free record, or waiting to be placed), in
// its body's shape, in its root's merged surface, or as a collision object of its own.
enum class Place : std::uint8_t { Free, Pending, Body, Surface, Own };

/// The world's record of one collider component.
struct ColliderRecord {
  Collider* component = nullptr;
  const Transform* transform = nullptr;  // the component's, once placed
  std::uint32_t generation = 0;
  ShapeKind kind = ShapeKind::Box;
  Place place = Place::Free;
  bool trigger = false;  // as placed
  int body = -1;         // the body it belongs to or, for a trigger, travels with
  int surface = -1;
  // What was built, to notice edits and moves.
  glm::vec3 builtCenter{0};
  glm::vec3 builtSize{0};  // a box's size; a sphere's radius in x
  glm::vec3 builtScale{1};
  std::uint64_t seenVersion = 0;
  int editWatch = -1;                  // its entry in the placement's list of built fields, once placed
  Pose framePose;                      // in its body's frame
  std::array<glm::vec3, 8> corners{};  // in its surface's frame
  float innerRadius = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
};

/// Whether game code changed a field the record's built shape was made from: the collider's trigger
/// flag, centre, or size (a sphere's radius).
bool EditedSinceBuilt(const ColliderRecord& r);

}  // namespace platform::detail
