/*
 * Casts rays in two ways: through the whole Bullet world, or just against the static surfaces one
 * body is in contact with. The first filters each hit as Bullet reports it. The second walks the
 * body's contact manifolds, tries the triangles they name, and turns to the trees of those same
 * meshes when none is met. Both track the nearest hit as a collider slot, -1 for none, and fill
 * `hit` from the records at the end.
 */
#include "platform/physics/bullet/RayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/Conversions.h"

namespace platform::detail {
namespace {

// Gives Bullet a finite end point even when `maxDistance` is infinite.
constexpr float kMaxRayDistance = 1e6f;

/// Keeps the nearest hit that is not the caster's and not a trigger (unless asked).
struct RayFilter final : btCollisionWorld::RayResultCallback {
  RayFilter(const WorldRecords& owner, const GameObject* casterObject, int body, bool triggers)
      : records(owner), caster(casterObject), casterBody(body), hitTriggers(triggers) {}

  // Bullet clips the rest of the search to the fraction returned here, so a refused hit returns
  // the old one unchanged and what lies behind it can still be found. A skipped trigger at 0.2
  // leaves the fraction at 1, and a wall at 0.6 is then taken.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    const int hit = records.ColliderOf(result.m_collisionObject, index);
    // `hit < 0` comes before `Skips`, which uses it as an index; `Skips` comes last because it may
    // have to look through the hierarchy.
    if (hit < 0 || result.m_hitFraction >= m_closestHitFraction || Skips(hit)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    slot = hit;
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  bool Skips(int hit) const {
    const ColliderRecord& r = records.ColliderAt(hit);
    if (r.trigger && !hitTriggers) return true;
    if (caster == nullptr) return false;
    // Colliders of the caster's body are skipped even when they sit outside its hierarchy. Without
    // the test for a negative index, a `casterBody` of -1 would match a record whose body is -1
    // too.
    if (casterBody >= 0 && r.body == casterBody) return true;
    const Transform& t = r.component->GetTransform();
    return &t.Owner() == caster || t.IsChildOf(caster->GetTransform());
  }

  const WorldRecords& records;
  const GameObject* caster;
  int casterBody;
  bool hitTriggers;
  int slot = -1;
  btVector3 normal{0, 0, 0};
};

}  // namespace

// `direction` must not be zero, as it is divided by its length. Bullet reports fractions of the
// segment: with `maxDistance` 20, a hit at fraction 0.25 is 5 away, however long `direction` was.
bool RayCast::Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                      const GameObject* caster, int casterBody, bool hitTriggers) const {
  const float length = glm::length(direction);
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const glm::vec3 to = origin + direction / length * distance;
  RayFilter filter(records_, caster, casterBody, hitTriggers);
  // The ray passes for a dynamic body, since Bullet lets two things meet only if the mask of each
  // takes in the group of the other.
  filter.m_collisionFilterGroup = kDynamicGroup;
  filter.m_collisionFilterMask = hitTriggers ? kAllGroups : kAllGroups & ~kTriggerGroups;
  bullet_.world.rayTest(ToBullet(origin), ToBullet(to), filter);
  if (filter.slot < 0) return false;
  if (hit != nullptr) {
    hit->distance = filter.m_closestHitFraction * distance;
    hit->point = origin + (to - origin) * filter.m_closestHitFraction;
    hit->normal = glm::normalize(ToGlm(filter.normal));
    hit->collider = records_.ColliderAt(filter.slot).component;
  }
  return true;
}

bool RayCast::Current(const SurfaceRecord& s, int triangle) const {
  if (triangle < 0 || static_cast<std::size_t>(triangle) >= s.triangleOwner.size()) return false;
  const int owner = s.triangleOwner[static_cast<std::size_t>(triangle)];
  if (owner < 0) return false;
  const ColliderRecord& box = records_.ColliderAt(owner);
  // The box or its surface's root moved since the last sync (its version counts its ancestors'), or
  // the box was edited:
  if (box.component == nullptr || box.component->GetTransform().HierarchyVersion() != box.seenVersion) {
    return false;
  }
  return !EditedSinceBuilt(box);
}

// Writes `distance` and `normal` only on success, so the caller's values survive a miss. The frame
// is rigid, without scale, so a distance found in it is the same in the world.
bool RayCast::MeetsTriangle(const SurfaceRecord& s, int index, const glm::vec3& origin, const glm::vec3& unit,
                            float maxDistance, float& distance, glm::vec3& normal) const {
  if (!Current(s, index)) return false;
  // In the surface's frame, as Bullet meets its mesh.
  const glm::quat inverse = glm::inverse(s.frame.rotation);
  const glm::vec3 from = inverse * (origin - s.frame.position);
  const glm::vec3 along = inverse * unit;
  const std::vector<int>& indices = s.mesh->indices;
  const std::size_t first = static_cast<std::size_t>(index) * 3;
  const glm::vec3 a = s.mesh->vertices[static_cast<std::size_t>(indices[first])];
  const glm::vec3 b = s.mesh->vertices[static_cast<std::size_t>(indices[first + 1])];
  const glm::vec3 c = s.mesh->vertices[static_cast<std::size_t>(indices[first + 2])];
  // Moeller-Trumbore, both faces.
  const glm::vec3 ab = b - a, ac = c - a;
  const glm::vec3 p = glm::cross(along, ac);
  const float determinant = glm::dot(ab, p);
  // The determinant nears zero for a ray parallel to the triangle and for a triangle without area;
  // neither has a crossing to divide out.
  if (std::fabs(determinant) < 1e-12f) return false;
  const float inverseDeterminant = 1 / determinant;
  const glm::vec3 toOrigin = from - a;
  const float u = glm::dot(toOrigin, p) * inverseDeterminant;
  if (u < 0 || u > 1) return false;
  const glm::vec3 q = glm::cross(toOrigin, ab);
  const float v = glm::dot(along, q) * inverseDeterminant;
  // `u` and `v` are the weights of `b` and `c` at the crossing, and `a` takes the rest. Weights
  // 0.5 and 0.25 are inside; 0.7 and 0.6 sum to 1.3, beyond the edge from `b` to `c`.
  if (v < 0 || u + v > 1) return false;
  const float t = glm::dot(ac, q) * inverseDeterminant;
  // Written as a negation so that a NaN is refused too.
  if (!(t >= 0 && t <= maxDistance)) return false;
  distance = t;
  const glm::vec3 face = glm::normalize(glm::cross(ab, ac));
  normal = s.frame.rotation * (glm::dot(face, along) > 0 ? -face : face);
  return true;
}

bool RayCast::AlongContacts(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            RaycastHit* hit, int body) const {
  const float length = glm::length(direction);
  if (body < 0 || !(length > 0) || !(maxDistance > 0)) return false;
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const glm::vec3 unit = direction / length;
  const btCollisionObject* self = records_.BodyAt(body).body.get();
  btCollisionDispatcher& dispatcher = bullet_.dispatcher;
  // The surface a manifold of the body's is with, if it is placed as its records say.
  auto surfaceOf = [&](const btPersistentManifold& manifold) -> const SurfaceRecord* {
    if (manifold.getNumContacts() == 0) return nullptr;
    const btCollisionObject* other = manifold.getBody0() == self   ? manifold.getBody1()
                                     : manifold.getBody1() == self ? manifold.getBody0()
                                                                   : nullptr;
    if (other == nullptr || other->getUserIndex2() != kSurfaceRole) return nullptr;
    const SurfaceRecord& s = records_.SurfaceAt(other->getUserIndex());
    // `StaticSurfaces::Sync` clears these flags once a surface is placed. While one is set, the
    // mesh or frame may be out of date, so the surface is passed over.
    const bool placed =
        s.live && s.inWorld && !s.geometryDirty && !s.moved && !s.meshDirty && s.mesh && s.mesh->shape;
    return placed ? &s : nullptr;
  };

  // Most often the ray meets a triangle the body touches: a few ray-triangle tests.
  float nearest = distance;
  int slot = -1;
  glm::vec3 normal(0);
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    const SurfaceRecord* s = surfaceOf(manifold);
    if (s == nullptr) continue;
    const bool selfFirst = manifold.getBody0() == self;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      // Index 0 goes with body 0 and index 1 with body 1; the one wanted is the mesh's, on the
      // side that is not `self`.
      const int triangle = selfFirst ? point.m_index1 : point.m_index0;
      float along;
      glm::vec3 faceNormal;
      // With `nearest` as the limit, a hit is at most as far as the last one, so no further
      // comparison is needed.
      if (MeetsTriangle(*s, triangle, origin, unit, nearest, along, faceNormal)) {
        nearest = along;
        slot = s->triangleOwner[static_cast<std::size_t>(triangle)];
        normal = faceNormal;
      }
    }
  }

  // Else through the trees of the meshes touched (the body moved on past the triangles it touched).
  if (slot < 0) {
    // The nearest hit on one surface's mesh, in its frame, on current triangles.
    struct SurfaceRay final : btTriangleRaycastCallback {
      SurfaceRay(const btVector3& from, const btVector3& to, const RayCast& owner, const SurfaceRecord& s)
          : btTriangleRaycastCallback(from, to), rays(owner), surface(s) {}
      // The value returned becomes the new `m_hitFraction`. Returning the old one for an outdated
      // triangle keeps the search open for others behind it.
      btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int index) override {
        if (!rays.Current(surface, index)) return m_hitFraction;
        triangle = index;
        found = hitNormal;
        return fraction;
      }
      const RayCast& rays;
      const SurfaceRecord& surface;
      int triangle = -1;
      btVector3 found{0, 0, 0};
    };
    const glm::vec3 to = origin + unit * distance;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const SurfaceRecord* s = surfaceOf(*dispatcher.getManifoldByIndexInternal(i));
      if (s == nullptr) continue;
      const btTransform frame = ToBullet(s->frame);
      SurfaceRay ray(frame.invXform(ToBullet(origin)), frame.invXform(ToBullet(to)), *this, *s);
      // Starts from the nearest hit on the surfaces before: with `distance` 10 and `nearest` 4 the
      // fraction is 0.4, and only something nearer is reported.
      ray.m_hitFraction = nearest / distance;
      s->mesh->shape->performRaycast(&ray, ray.m_from, ray.m_to);
      if (ray.triangle < 0) continue;
      nearest = ray.m_hitFraction * distance;
      slot = s->triangleOwner[static_cast<std::size_t>(ray.triangle)];
      normal = glm::normalize(ToGlm(frame.getBasis() * ray.found));
    }
  }
  if (slot < 0) return false;
  if (hit != nullptr) {
    hit->distance = nearest;
    hit->point = origin + unit * nearest;
    hit->normal = normal;
    hit->collider = records_.ColliderAt(slot).component;
  }
  return true;
}

}  // namespace platform::detail
