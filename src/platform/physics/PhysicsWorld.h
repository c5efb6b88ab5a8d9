#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/OriginShift.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Engine;
class GameObject;
class RigidBody;
namespace detail {
struct WorldAccess;
}

/// The physics world (on Bullet): rigid bodies, colliders, triggers, contacts and ray casts.
///
/// Add it to the engine before building scenes:
///
///     engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
///
/// and reach it from a component with `GetEngine().GetSystem<PhysicsWorld>()`. Colliders and bodies
/// register themselves when enabled (those enabled before the world existed are taken in when it is
/// made).
///
/// Each fixed step (`PhysicsStep`, called by the engine) does, in order: takes in the colliders and
/// bodies enabled or edited since the last step; pushes transforms moved by game code to their bodies
/// (a teleport) and colliders; applies the forces added since the last step; simulates one step;
/// writes the dynamic bodies' poses back to their transforms; then finds the pairs of colliders that
/// started to touch (a contact point at negative distance, or one the step's solver pushed on, so a
/// landing counts in the step that stops the body, in a pair that was not touching the step before) and hands
/// each of them to the components of both objects involved: `OnTriggerBegin` when either collider is a
/// trigger, `OnCollisionBegin` otherwise. Only pairs with a body on at least one side are looked at (see
/// `Collider`): two things without a body never meet. A pair stays touching while its contact persists, so a
/// ball resting or rolling on a floor reports it once. Hooks may deactivate or destroy anything: a collider
/// that leaves the world takes its pending reports with it.
///
/// Static box colliders that are children of one object (a path piece) form one triangle mesh with
/// internal-edge information, extended across to adjacent meshes (faces pressed against each other are
/// dropped, and each mesh knows the edges it shares with its neighbours). A sphere or box then slides
/// and rolls across the seams between boxes, and between path pieces placed edge to edge, as over one
/// flat floor. For that, give each piece an object of its own with its boxes as children, meeting face
/// to face (corners within a millimetre). A mesh that touches no neighbour is built once for its
/// geometry and shared by every piece of the same boxes (the copies of one template), so placing,
/// moving or removing such a piece costs no mesh build after its first; a mesh that shares edges with
/// a neighbour is built for where it stands (a few hundred microseconds when it or its neighbour
/// moves), so move pieces only to recycle them; whatever moves all the time should carry a kinematic
/// `RigidBody`. Triggers see those boxes as solid volumes.
///
/// Resting contacts settle 5 mm deep (a ball on a floor sits that much into it), which keeps them
/// steady and makes "touching" a negative distance whatever the float noise.
class PhysicsWorld final : public EngineSystem, public OriginShiftListener {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// (0, -9.81, 0) unless changed.
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  void PhysicsStep(float seconds) override;

  /// The continuous-collision sweeps of fast bodies since the world began: those proven to meet nothing
  /// and so skipped, and those run. For benchmarks and tests of the world's cost.
  struct SweepCounts {
    std::int64_t skipped = 0;
    std::int64_t run = 0;
  };
  SweepCounts Sweeps() const;

  /// The world moves back toward the origin (`OriginShift`): what moves with it keeps its velocities,
  /// its contacts and its merged meshes, and nothing begins to touch anew.
  void BeforeOriginShift() override;
  void OnOriginShift(const glm::vec3& offset) override;

  /// Casts a ray from `origin` along `direction` (any length) up to `maxDistance` and reports the nearest
  /// collider it meets in `hit` (which may be null). Skips the colliders of `caster` (those on it and on
  /// its descendants, and all colliders attached to its body) and, unless `hitTriggers`, triggers.
  /// Sees the world as game code left it: moved transforms and new colliders count at once.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
               const GameObject* caster = nullptr, bool hitTriggers = false);

  /// A cheap first try at `Raycast` for a ray from a body that rests on what is below it (a ball's
  /// ground check): whether the ray meets, within `maxDistance`, one of the static boxes' faces the body
  /// touched in the last step, where they stand now. A hit here is one `Raycast` from the body would
  /// find too (or something nearer, inside the body), reported the same way; false tells nothing, so
  /// cast the ray then. Costs a few ray-triangle tests instead of a search of the world.
  bool RaycastTouched(const RigidBody& body, const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance, RaycastHit* hit);

 private:
  friend class Collider;
  friend class RigidBody;
  friend struct detail::WorldAccess;
  struct State;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  glm::vec3 BodyVelocity(const RigidBody& body, bool angular) const;
  void SetBodyVelocity(RigidBody& body, const glm::vec3& velocity, bool angular);
  void SetBodyKinematic(RigidBody& body, bool kinematic);
  void MoveBody(RigidBody& body, const glm::vec3& position, const glm::quat& rotation);

  std::unique_ptr<State> state_;
};

}  // namespace platform
