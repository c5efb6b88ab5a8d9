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

  /// Whether the ray meets, within `maxDistance`, one of the static surfaces that body `body` touched at
  /// the last step, on triangles as they stand now (their box and surface unchanged since): the nearest
  /// such hit. Any hit is one `Nearest` would find too, or something nearer.
  bool AlongContacts(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                     int body) const;

 private:
  /// Whether triangle `triangle` of `s` is where the world last placed it: its box neither moved nor
  /// edited since, nor gone.
  bool Current(const SurfaceRecord& s, int triangle) const;
  /// The ray's distance to triangle `index` of `s`, if it meets it within `maxDistance` and the
  /// triangle is current.
  bool MeetsTriangle(const SurfaceRecord& s, int index, const glm::vec3& origin, const glm::vec3& unit,
                     float maxDistance, float& distance, glm::vec3& normal) const;

  const WorldRecords& records_;
  BulletWorld& bullet_;
};

}  // namespace platform::detail
