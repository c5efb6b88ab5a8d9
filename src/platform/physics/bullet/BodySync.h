#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/WorldRecords.h"

namespace platform {
class PhysicsWorld;
class RigidBody;
class Transform;
}  // namespace platform

namespace platform::detail {

/// Keeps each `RigidBody` and its Bullet body in step: its shape built from its colliders, its tuning
/// fields, teleports by its transform, the pushes game code added, and its pose written back after a
/// step.
class BodySync {
 public:
  BodySync(WorldRecords& records, BulletWorld& bullet, const PhysicsWorld& owner)
      : records_(records), bullet_(bullet), owner_(owner) {}

  void Add(RigidBody& c);
  /// Keeps the body's velocities on the component; its colliders find a new home at the next sync.
  void Remove(RigidBody& c);

  /// The nearest body registered in this world on `t` or up its ancestors, or -1.
  int BodyOf(const Transform& t) const;

  /// Builds the body's shape from its colliders and (re)enters it into the world at its object's pose.
  void Rebuild(int slot);
  /// Brings every body up to date: shape, settings, and a teleport where game code wrote a transform.
  void SyncAll();

  glm::vec3 Velocity(const RigidBody& c, bool angular) const;
  void SetVelocity(RigidBody& c, const glm::vec3& velocity, bool angular);
  void SetKinematic(RigidBody& c, bool kinematic);
  void QueueMove(const RigidBody& c, const glm::vec3& position, const glm::quat& rotation);
  void SetGravity(const glm::vec3& gravity);

  /// Before the step: kinematic moves, and the pushes added since the last step.
  void ApplyForces(float seconds);
  /// After the step: the poses of the bodies that moved, to their transforms.
  void WriteBack();
  /// Brings the bodies' bounds up to date for queries between steps (Bullet leaves them swept).
  void RefreshBounds();
  /// The world moved by `-offset` since the last sync: each body whose object moved with it moves along,
  /// keeping its velocities (and a kinematic move it was given, its target).
  void Shift(const glm::vec3& offset);

 private:
  void AddToWorld(BodyRecord& b);
  /// Hands the component's tuning fields to Bullet when they changed.
  void ApplySettings(BodyRecord& b);
  void Sync(int slot);

  WorldRecords& records_;
  BulletWorld& bullet_;
  const PhysicsWorld& owner_;
  // Set by WriteBack, cleared by RefreshBounds: while clear, every body's broadphase bounds are those
  // of its pose (queries between steps skip the refresh; 0.16 M instructions in a headless minute).
  bool boundsStale_ = false;
};

}  // namespace platform::detail
