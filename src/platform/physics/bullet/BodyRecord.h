#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet/Pose.h"

namespace platform {
class RigidBody;
}

namespace platform::detail {

/// The world's record of one rigid body component.
struct BodyRecord {
  RigidBody* component = nullptr;
  std::uint32_t generation = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<int> colliders;  // in the order of the compound's children
  bool inWorld = false;
  bool shapeDirty = true;
  bool settingsApplied = false;
  bool wasActive = true;
  bool moveQueued = false;
  bool movedThisStep = false;
  Pose offset;  // the body's frame in its object's frame
  Pose moveTarget;
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // per kilogram
  float innerRadius = 0;
  std::uint64_t seenVersion = 0;
  float appliedMass = 0, appliedDrag = 0, appliedAngularDrag = 0;
  bool appliedGravity = false, appliedContinuous = false, appliedKinematic = false;
  btVector3 stepLinear{0, 0, 0}, stepAngular{0, 0, 0};  // as the last step began
};

}  // namespace platform::detail
