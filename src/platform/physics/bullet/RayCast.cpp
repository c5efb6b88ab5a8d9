#include "platform/physics/bullet/RayCast.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/Conversions.h"

namespace platform::detail {
namespace {

constexpr float kMaxRayDistance = 1e6f;

/// Keeps the nearest hit that is not the caster's and not a trigger (unless asked).
struct RayFilter final : btCollisionWorld::RayResultCallback {
  RayFilter(const WorldRecords& owner, const GameObject* casterObject, int body, bool triggers)
      : records(owner), caster(casterObject), casterBody(body), hitTriggers(triggers) {}

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    const int hit = records.ColliderOf(result.m_collisionObject, index);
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

bool RayCast::Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                      const GameObject* caster, int casterBody, bool hitTriggers) const {
  const float length = glm::length(direction);
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const glm::vec3 to = origin + direction / length * distance;
  RayFilter filter(records_, caster, casterBody, hitTriggers);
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

}  // namespace platform::detail
