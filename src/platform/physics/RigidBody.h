#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

class PhysicsWorld;
namespace detail {
class BodySync;
}

/// How `RigidBody::AddForce` reads its vector.
enum class ForceMode {
  /// Newtons: changes the velocity by force × step / mass.
  Force,
  /// m/s²: changes the velocity by acceleration × step, whatever the mass.
  Acceleration,
  /// N·s: changes the velocity by impulse / mass.
  Impulse,
  /// m/s: changes the velocity by exactly this much.
  VelocityChange,
};

/// Makes its object a body the physics world moves. The solid colliders on the object and on its
/// descendants (down to the next `RigidBody`) form the body's shape; the body's origin, about which it
/// turns, is the object's origin (with one collider, that collider's centre).
///
/// A dynamic body falls, collides and is pushed; after each step its pose is written to its object's
/// transform. Writing the transform from game code teleports the body (keeping its velocity). A
/// kinematic body moves only when told: by its transform (a teleport, which gives it no velocity) or
/// by `MoveKinematic` (a move over one step, whose velocity it then has, so what it pushes moves along).
///
/// The tuning fields may be changed at any time; they take effect at the next physics step.
class RigidBody final : public Component {
 public:
  /// Kilograms (a dynamic body needs a positive mass; smaller values are taken as 0.001).
  float mass = 1;
  /// Linear damping: the fraction of its velocity the body loses per second, 0 to 1.
  float drag = 0;
  /// Angular damping, the same for spin.
  float angularDrag = 0.05f;
  /// Whether the world's gravity pulls the body.
  bool useGravity = true;
  /// Sweeps the body's motion each step so that it cannot pass through thin colliders when fast. It
  /// works for a body whose shape is one box or one sphere (a ball, typically).
  bool continuousCollision = false;

  bool IsKinematic() const { return kinematic_; }
  /// Switching to kinematic freezes the body where it is. Switching back makes it dynamic again, at
  /// rest unless a velocity is set afterwards (or was set while it was kinematic).
  void SetKinematic(bool kinematic);

  /// World-space velocity in m/s (for a kinematic body, the velocity of its last `MoveKinematic`).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// World-space spin in radians per second about each axis.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  /// Adds to the push the body gets at the next physics step (see `ForceMode`). Forces accumulate until
  /// that step; a kinematic body ignores them.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  /// Moves a kinematic body to this world pose during the next physics step, with the velocity that
  /// takes; the transform follows after the step. Ignored by a dynamic body.
  void MoveKinematic(const glm::vec3& position, const glm::quat& rotation);

  static void Describe(ClassBuilder<RigidBody>& c);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class detail::BodySync;

  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;  // the world's record of this body, while registered
  bool kinematic_ = false;
  // While the body is outside a world: its last velocities, and whether game code set them since.
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
  bool velocitySet_ = false;
  // Pushes waiting for the next step, by how they scale.
  glm::vec3 pendingForce_{0};
  glm::vec3 pendingAcceleration_{0};
  glm::vec3 pendingImpulse_{0};
  glm::vec3 pendingVelocityChange_{0};
};

}  // namespace platform
