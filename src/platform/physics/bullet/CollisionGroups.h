#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace platform::detail {

// Broadphase groups. Every pair the world looks at has a body on at least one side: a dynamic or
// kinematic body, or a trigger travelling with one. Two things without a body never pair, moving by
// their transforms or not (a trigger crossing a static box or another body-less trigger, static boxes
// against each other): nothing in such a pair is pushed, and nothing a body does is in it. Static
// things never pair with kinematic bodies either (neither side can move the other).
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kBodyTriggerGroup = btBroadphaseProxy::SensorTrigger;  // a trigger travelling with a body
constexpr int kFreeTriggerGroup = 64;                                // a trigger with no body
constexpr int kTriggerGroups = kBodyTriggerGroup | kFreeTriggerGroup;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

/// The groups a member of `group` pairs with (none for group 0: a body with no solid collider).
constexpr int MaskOf(int group) {
  switch (group) {
    case kDynamicGroup:
    case kBodyTriggerGroup:
      return kAllGroups;
    case kKinematicGroup:
      return kDynamicGroup | kTriggerGroups;
    case kStaticGroup:
      return kDynamicGroup | kBodyTriggerGroup;
    case kFreeTriggerGroup:
      return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
    default:
      return 0;
  }
}

// What a Bullet collision object stands for (its user index 2); its user index is the record's slot.
enum ObjectRole : int { kBodyRole = 1, kColliderRole = 2, kSurfaceRole = 3 };

}  // namespace platform::detail
