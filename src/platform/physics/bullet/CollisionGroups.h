#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace platform::detail {

// Broadphase groups. Static things never pair with static or kinematic things; triggers (kinematic
// collision objects without contact response) pair with everything, static colliders included.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
constexpr int kMovingOrTrigger = kDynamicGroup | kTriggerGroup;

// What a Bullet collision object stands for (its user index 2); its user index is the record's slot.
enum ObjectRole : int { kBodyRole = 1, kColliderRole = 2, kSurfaceRole = 3 };

}  // namespace platform::detail
