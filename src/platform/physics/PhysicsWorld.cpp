/*
 * Joins the engine's components to the Bullet simulation. Nearly every call is handed on to one of
 * the parts held in `State`, which all work on the same records and Bullet objects. A step brings
 * the records up to date, applies forces, simulates, writes poses back and only then reports
 * contacts. Ray casts run the same update first, so they see edits made since the last step, while
 * `RaycastTouched` relies on the contacts already known.
 */
#include "platform/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BodySync.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/ColliderPlacement.h"
#include "platform/physics/bullet/ContactEvents.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/InternalEdges.h"
#include "platform/physics/bullet/RayCast.h"
#include "platform/physics/bullet/StaticSurfaces.h"
#include "platform/physics/bullet/WorldAccess.h"
#include "platform/physics/bullet/WorldRecords.h"

namespace platform {

using namespace detail;

// The parts of the world, each over the same records and Bullet objects.
struct PhysicsWorld::State {
  explicit State(const PhysicsWorld& owner) : bodies(records, bullet, owner) {
    // This Bullet hook is one global variable shared by every world in the process, whereas the
    // near callback below belongs to this world's dispatcher alone.
    gContactAddedCallback = &SmoothSurfaceContact;
    bullet.dispatcher.setNearCallback(&ContactEvents::NearCallback);
  }
  // The records die before the Bullet world: take every object out first.
  ~State() { bullet.RemoveAll(); }

  /// Brings the Bullet world up to date with the objects: placements, edits, moves, settings.
  void Sync() {
    // Colliders go first because `BodySync::Rebuild` reads the collider list, shapes and poses in
    // the records.
    colliders.Sync();
    bodies.SyncAll();
    surfaces.Sync();
  }

  // The order of these members matters: each part takes references to ones declared above it, and
  // destruction runs in reverse.
  BulletWorld bullet;
  WorldRecords records;
  BodySync bodies;
  StaticSurfaces surfaces{records, bullet};
  ColliderPlacement colliders{records, bullet, bodies, surfaces};
  ContactEvents contacts{records, bullet};
  RayCast rays{records, bullet};
};

btDiscreteDynamicsWorld& detail::WorldAccess::Bullet(PhysicsWorld& world) {
  return world.state_->bullet.world;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : state_(std::make_unique<State>(*this)) {
  // Take in what was enabled before the world existed.
  for (RigidBody* body : engine.FindComponents<RigidBody>()) {
    // A slot of 0 or more means the component is already registered, so it is not taken in twice.
    if (body->IsActiveAndEnabled() && body->slot_ < 0) {
      body->world_ = this;
      AddBody(*body);
    }
  }
  for (Collider* collider : engine.FindComponents<Collider>()) {
    if (collider->IsActiveAndEnabled() && collider->slot_ < 0) {
      collider->world_ = this;
      AddCollider(*collider);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (the engine unloads its scenes first, so normally none) forget it.
  for (ColliderRecord& r : state_->records.colliders) {
    // A record without a component is a free slot kept for reuse.
    if (r.component == nullptr) continue;
    r.component->slot_ = -1;
    r.component->world_ = nullptr;
  }
  for (BodyRecord& b : state_->records.bodies) {
    if (b.component == nullptr) continue;
    b.component->slot_ = -1;
    b.component->world_ = nullptr;
  }
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(state_->bullet.world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) { state_->bodies.SetGravity(gravity); }

void PhysicsWorld::PhysicsStep(float seconds) {
  State& s = *state_;
  s.Sync();
  s.bodies.ApplyForces(seconds);
  // With 0 as the substep limit Bullet simulates exactly one step of `seconds`, with no splitting
  // and no leftover time carried over.
  s.bullet.world.stepSimulation(seconds, 0);
  s.bodies.WriteBack();
  s.contacts.Find();
  // Hooks run last, when transforms already hold the new poses and nothing in the step still walks
  // the records they may change.
  s.contacts.Dispatch();
}

PhysicsWorld::SweepCounts PhysicsWorld::Sweeps() const {
  return {state_->bullet.world.SweepsSkipped(), state_->bullet.world.SweepsLeft()};
}

// Synced first, so that every record has seen its object where it stood: what differs after the move
// is the shift alone.
void PhysicsWorld::BeforeOriginShift() { state_->Sync(); }

void PhysicsWorld::OnOriginShift(const glm::vec3& offset) {
  State& s = *state_;
  s.bodies.Shift(offset);
  s.colliders.Shift(offset);
  s.surfaces.Shift(offset);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, const GameObject* caster, bool hitTriggers) {
  // Written as negated comparisons so that NaN is turned away along with zero lengths and negative
  // distances.
  if (!(glm::length(direction) > 0) || !(maxDistance > 0)) return false;
  State& s = *state_;
  s.Sync();
  // The last step may have left bodies outside the bounds the broadphase holds for them, and the
  // ray search needs current ones.
  s.bodies.RefreshBounds();
  const int casterBody = caster != nullptr ? s.bodies.BodyOf(caster->GetTransform()) : -1;
  return s.rays.Nearest(origin, direction, maxDistance, hit, caster, casterBody, hitTriggers);
}

bool PhysicsWorld::RaycastTouched(const RigidBody& body, const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, RaycastHit* hit) {
  if (body.slot_ < 0 || body.world_ != this) return false;
  return state_->rays.AlongContacts(origin, direction, maxDistance, hit, body.slot_);
}

void PhysicsWorld::AddCollider(Collider& collider) { state_->colliders.Add(collider); }

void PhysicsWorld::RemoveCollider(Collider& collider) {
  // Pending reports are found by slot, so they are dropped while the collider still has one.
  if (collider.slot_ >= 0) state_->contacts.Forget(collider.slot_);
  state_->colliders.Remove(collider);
}

void PhysicsWorld::AddBody(RigidBody& body) { state_->bodies.Add(body); }
void PhysicsWorld::RemoveBody(RigidBody& body) { state_->bodies.Remove(body); }

glm::vec3 PhysicsWorld::BodyVelocity(const RigidBody& body, bool angular) const {
  return state_->bodies.Velocity(body, angular);
}

void PhysicsWorld::SetBodyVelocity(RigidBody& body, const glm::vec3& velocity, bool angular) {
  state_->bodies.SetVelocity(body, velocity, angular);
}

void PhysicsWorld::SetBodyKinematic(RigidBody& body, bool kinematic) {
  state_->bodies.SetKinematic(body, kinematic);
}

void PhysicsWorld::MoveBody(RigidBody& body, const glm::vec3& position, const glm::quat& rotation) {
  state_->bodies.QueueMove(body, position, rotation);
}

}  // namespace platform
