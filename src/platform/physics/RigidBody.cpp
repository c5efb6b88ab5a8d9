/*
 * Gives game code one interface to a body whether or not it is registered. While `slot_` is valid,
 * velocity and kinematic calls go to the world; otherwise velocities wait in the component's
 * fields. Forces always gather here until a physics step takes them.
 */
#include "platform/physics/RigidBody.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void RigidBody::Describe(ClassBuilder<RigidBody>& c) {
  c.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("continuousCollision", &RigidBody::continuousCollision)
      .Field(
          "isKinematic", ValueKind::Bool, [](const RigidBody& body) -> Value { return body.IsKinematic(); },
          [](RigidBody& body, const Value& value) {
            // Going through the setter, not the plain field, lets a registered body pass the
            // change on to the world.
            body.SetKinematic(std::get<bool>(value));
            return true;
          });
}

void RigidBody::SetKinematic(bool kinematic) {
  // Setting the same value again must not clear stored velocities.
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (slot_ >= 0) {
    world_->SetBodyKinematic(*this, kinematic);
  } else {
    // Switching either way outside a world leaves the body at rest, and any velocity set earlier
    // no longer counts as set.
    velocity_ = angularVelocity_ = glm::vec3(0);
    velocitySet_ = false;
  }
}

glm::vec3 RigidBody::Velocity() const { return slot_ >= 0 ? world_->BodyVelocity(*this, false) : velocity_; }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (slot_ >= 0) {
    world_->SetBodyVelocity(*this, velocity, false);
  } else {
    velocity_ = velocity;
    velocitySet_ = true;
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  return slot_ >= 0 ? world_->BodyVelocity(*this, true) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (slot_ >= 0) {
    world_->SetBodyVelocity(*this, velocity, true);
  } else {
    angularVelocity_ = velocity;
    velocitySet_ = true;
  }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingVelocityChange_ += force;
      break;
  }
}

void RigidBody::MoveKinematic(const glm::vec3& position, const glm::quat& rotation) {
  // A move requested while unregistered or dynamic is dropped, not kept for later.
  if (slot_ >= 0 && kinematic_) world_->MoveBody(*this, position, rotation);
}

void RigidBody::OnEnable() {
  // The pointer is kept across disabling, so the lookup is repeated only while it is null.
  if (world_ == nullptr) world_ = GetEngine().GetSystem<PhysicsWorld>();
  if (world_ == nullptr) {
    Log::Error(fmt::format(
        "RigidBody on \"{}\" has no physics world to enter: add a PhysicsWorld to the engine first",
        Owner().Path()));
    return;
  }
  world_->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

}  // namespace platform
