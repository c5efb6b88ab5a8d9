#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/RaycastHit.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/WorldRecords.h"

namespace platform {
class GameObject;
}

namespace platform::detail {

/// Ray casts against the world as the records place it.
class RayCast {
 public:
  RayCast(const WorldRecords& records, BulletWorld& bullet) : records_(records), bullet_(bullet) {}

  /// The nearest collider along the ray, skipping those of `caster` (on it, on its descendants and on
  /// `casterBody`) and, unless `hitTriggers`, triggers. `direction` need not be a unit vector.
  bool Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
               const GameObject* caster, int casterBody, bool hitTriggers) const;

 private:
  const WorldRecords& records_;
  BulletWorld& bullet_;
};

}  // namespace platform::detail
