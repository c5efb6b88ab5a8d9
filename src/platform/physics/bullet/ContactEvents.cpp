#include "platform/physics/bullet/ContactEvents.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/Bounds.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/FrameChange.h"

namespace platform::detail {
namespace {

// Gives the same key whichever way round the slots come: the lower one fills the upper 32 bits, so
// (7, 3) and (3, 7) both become 3 << 32 | 7. Slots must not be negative, or sign extension would
// spill into the other half.
std::uint64_t PairKey(int a, int b) {
  const auto low = static_cast<std::uint64_t>(std::min(a, b));
  const auto high = static_cast<std::uint64_t>(std::max(a, b));
  return (low << 32) | high;
}

// The role is checked as well as the missing contact response, because the user index means a
// collider slot only under that role.
bool IsTrigger(const btCollisionObject* object) {
  return object->getUserIndex2() == kColliderRole && !object->hasContactResponse();
}

/// How far `p` lies from a box given by its corners (whose edges meet at right angles).
float DistanceToBox(const glm::vec3& p, const BoxCorners& box) {
  glm::vec3 nearest = box[0];
  for (std::size_t axis : {1u, 2u, 4u}) {
    const glm::vec3 edge = box[axis] - box[0];
    const float length2 = glm::dot(edge, edge);
    if (length2 > 0) nearest += edge * std::clamp(glm::dot(p - box[0], edge) / length2, 0.0f, 1.0f);
  }
  return glm::distance(p, nearest);
}

}  // namespace

ContactEvents::ContactEvents(WorldRecords& records, BulletWorld& bullet)
    : records_(records), bullet_(bullet) {
  candidates_.reserve(256);
  pairs_.reserve(256);
  nextPairs_.reserve(256);
  begins_.reserve(64);
}

// Triggers meet static surfaces as volumes, tested after the step against the boxes the surface was
// made of: cheaper than Bullet's convex-against-triangle tests, which would also miss a trigger wholly
// inside a box.
void ContactEvents::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The broadphase decides which object comes first in a pair, so both orders are tested.
  if ((IsTrigger(a) && b->getUserIndex2() == kSurfaceRole) ||
      (IsTrigger(b) && a->getUserIndex2() == kSurfaceRole)) {
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void ContactEvents::Forget(int slot) {
  // Erasing keeps the remaining keys in order, which the binary search in Find needs. Begins
  // already queued are left alone; Dispatch drops those by generation.
  std::erase_if(pairs_, [slot](std::uint64_t key) {
    return static_cast<int>(key >> 32) == slot || static_cast<int>(key & 0xffffffffu) == slot;
  });
}

int ContactEvents::ColliderOf(const btCollisionObject* object, int index, const btVector3& point) const {
  if (index >= 0 || object->getUserIndex2() != kSurfaceRole) return records_.ColliderOf(object, index);
  // A point the sweep of continuous collision made names no triangle, only where the swept sphere's
  // centre stopped: the box of the surface nearest to it is the one the sphere met (any other as near
  // would have stopped it first).
  const SurfaceRecord& s = records_.SurfaceAt(object->getUserIndex());
  const Pose toSurface = s.frame.Inverse();
  const glm::vec3 local = toSurface.position + toSurface.rotation * ToGlm(point);
  int nearest = -1;
  float best = 0;
  for (int member : s.members) {
    const float d = DistanceToBox(local, records_.ColliderAt(member).corners);
    if (nearest < 0 || d < best) {
      nearest = member;
      best = d;
    }
  }
  return nearest;
}

// Velocity of a point carried by the collider's body: linear plus angular cross the arm from the
// centre of mass. Turning at (0, 2, 0) with an arm of (1, 0, 0) adds (0, 0, -2). A collider
// without a body counts as still.
glm::vec3 ContactEvents::VelocityAt(int slot, const glm::vec3& point) const {
  const int body = records_.ColliderAt(slot).body;
  if (body < 0) return glm::vec3(0);
  const BodyRecord& b = records_.BodyAt(body);
  // A kinematic body's velocity comes from its motion during the step itself.
  const bool kinematic = b.component->IsKinematic();
  // For a dynamic body the record's velocities are used, since after the step Bullet's own already
  // include the solver's response to the very contact being reported.
  const btVector3 linear = kinematic ? b.body->getLinearVelocity() : b.stepLinear;
  const btVector3 angular = kinematic ? b.body->getAngularVelocity() : b.stepAngular;
  return ToGlm(linear + angular.cross(ToBullet(point) - b.body->getCenterOfMassPosition()));
}

void ContactEvents::Find() {
  candidates_.clear();
  btCollisionDispatcher& dispatcher = bullet_.dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      const int a = ColliderOf(manifold->getBody0(), point.m_index0, point.m_positionWorldOnA);
      const int b = ColliderOf(manifold->getBody1(), point.m_index1, point.m_positionWorldOnB);
      if (a < 0 || b < 0 || a == b) continue;
      const int bodyA = records_.ColliderAt(a).body;
      if (bodyA >= 0 && bodyA == records_.ColliderAt(b).body) continue;  // a body and its own trigger
      const glm::vec3 normalOnA = ToGlm(point.m_normalWorldOnB);
      // The points' distances are those measured as the step began, before it moved anything. A point
      // still apart then that the solver pushed on is a touch in this step: the bodies would have met
      // within it (a fast ball whose sweep slows it to land at the step's end).
      const bool touching = point.getDistance() < 0 || point.getAppliedImpulse() > 0;
      candidates_.push_back({PairKey(a, b), point.getDistance(), std::min(a, b), std::max(a, b), touching,
                             ToGlm((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f),
                             a < b ? normalOnA : -normalOnA});
    }
  }
  AddTriggerOverlaps();
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
    if (x.key != y.key) return x.key < y.key;
    if (x.touching != y.touching) return x.touching;
    return x.distance < y.distance;
  });
  nextPairs_.clear();
  begins_.clear();
  for (std::size_t k = 0; k < candidates_.size();) {
    const Candidate& deepest = candidates_[k];
    // A pair begins touching at a negative distance, and stays touching while its contact persists.
    const bool wasTouching = std::binary_search(pairs_.begin(), pairs_.end(), deepest.key);
    if (wasTouching || deepest.touching) nextPairs_.push_back(deepest.key);
    if (!wasTouching && deepest.touching) {
      begins_.push_back({deepest.low, deepest.high, records_.ColliderAt(deepest.low).generation,
                         records_.ColliderAt(deepest.high).generation, deepest.point, deepest.normal,
                         VelocityAt(deepest.low, deepest.point) - VelocityAt(deepest.high, deepest.point)});
    }
    while (k < candidates_.size() && candidates_[k].key == deepest.key) ++k;
  }
  std::swap(pairs_, nextPairs_);
}

void ContactEvents::AddTriggerOverlaps() {
  const btBroadphasePairArray& overlapping = bullet_.world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < overlapping.size(); ++i) {
    const auto* a = static_cast<const btCollisionObject*>(overlapping[i].m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(overlapping[i].m_pProxy1->m_clientObject);
    if (b->getUserIndex2() == kSurfaceRole) std::swap(a, b);
    if (a->getUserIndex2() != kSurfaceRole || !IsTrigger(b)) continue;
    const int slot = b->getUserIndex();
    overlapped_.clear();
    OverlappedMembers(records_.SurfaceAt(a->getUserIndex()), records_.ColliderAt(slot),
                      b->getWorldTransform(), overlapped_);
    for (const int member : overlapped_) {
      candidates_.push_back({PairKey(slot, member), -1, std::min(slot, member), std::max(slot, member), true,
                             ToGlm(b->getWorldTransform().getOrigin()), glm::vec3(0)});
    }
  }
}

void ContactEvents::OverlappedMembers(const SurfaceRecord& s, const ColliderRecord& trigger,
                                      const btTransform& pose, std::vector<int>& members) {
  // The trigger is brought into the surface's frame, where the members' corners and bounds are
  // stored, so one conversion serves every box.
  const FrameChange change(s.frame, ToPose(pose));
  BoxCorners corners;
  glm::vec3 centre = change.Point(glm::vec3(0));
  float radius = 0;
  if (trigger.kind == ShapeKind::Box) {
    const glm::vec3 half = ToGlm(static_cast<const btBoxShape&>(*trigger.shape).getHalfExtentsWithMargin());
    for (std::size_t c = 0; c < 8; ++c) {
      // Each bit of c picks the sign on one axis: c = 5 gives (+x, -y, +z).
      corners[c] = change.Point({(c & 1) != 0 ? half.x : -half.x, (c & 2) != 0 ? half.y : -half.y,
                                 (c & 4) != 0 ? half.z : -half.z});
    }
  } else {
    radius = static_cast<const btSphereShape&>(*trigger.shape).getRadius();
    // With all corners at the centre, the loop below gives centre plus and minus radius; for a box
    // the radius stays 0 and the corners alone set the bounds.
    corners.fill(centre);
  }
  glm::vec3 low = corners[0] - radius, high = corners[0] + radius;
  for (const glm::vec3& corner : corners) {
    low = glm::min(low, corner - radius);
    high = glm::max(high, corner + radius);
  }
  for (std::size_t i = 0; i < s.members.size(); ++i) {
    // A cheap rejection by bounds before the exact test; the bounds lists run parallel to the
    // members.
    if (!BoundsTouch(low, high, s.memberLows[i], s.memberHighs[i], 0)) continue;
    const BoxCorners& box = records_.ColliderAt(s.members[i]).corners;
    const bool overlaps = trigger.kind == ShapeKind::Box ? Overlap::Boxes(corners, box)
                                                         : Overlap::SphereBox(centre, radius, box);
    if (overlaps) members.push_back(s.members[i]);
  }
}

RigidBody* ContactEvents::BodyComponent(int slot) const {
  const int body = records_.ColliderAt(slot).body;
  return body >= 0 ? records_.BodyAt(body).component : nullptr;
}

void ContactEvents::Dispatch() {
  // By index and by copy: hooks may add colliders (growing the records) or take them out.
  for (std::size_t i = 0; i < begins_.size(); ++i) {
    const Begin begin = begins_[i];
    // Asked again after the first hook of a pair, which may have removed either collider and left
    // the pointers taken below dangling.
    auto bothLive = [&] {
      return records_.Live(begin.low, begin.lowGeneration) && records_.Live(begin.high, begin.highGeneration);
    };
    if (!bothLive()) continue;
    Collider* low = records_.ColliderAt(begin.low).component;
    Collider* high = records_.ColliderAt(begin.high).component;
    if (records_.ColliderAt(begin.low).trigger || records_.ColliderAt(begin.high).trigger) {
      low->Owner().DispatchTriggerBegin(*high);
      if (bothLive()) high->Owner().DispatchTriggerBegin(*low);
      continue;
    }
    const Collision toLow{high,        &high->Owner(), BodyComponent(begin.high),
                          begin.point, begin.normal,   begin.relativeVelocity};
    low->Owner().DispatchCollisionBegin(toLow);
    if (!bothLive()) continue;
    // The same contact seen from the other side, so the normal and the relative velocity change
    // sign. The body is looked up afresh, after the first hook has run.
    const Collision toHigh{low,         &low->Owner(), BodyComponent(begin.low),
                           begin.point, -begin.normal, -begin.relativeVelocity};
    high->Owner().DispatchCollisionBegin(toHigh);
  }
  begins_.clear();
}

}  // namespace platform::detail
