/*
 * Keeps one Bullet body in step with each registered `RigidBody`. `SyncAll` carries settings and
 * transforms written by game code into Bullet, `ApplyForces` adds the pending pushes and kinematic
 * moves just before the simulation, and `WriteBack` returns the resulting poses to the transforms.
 * Both directions share `seenVersion`, the transform version last taken in or written, which is
 * how a teleport by game code is told from the world's own write. A body's frame may differ from
 * its object's, so poses pass through `offset` on the way in and its inverse on the way out.
 */
#include "platform/physics/bullet/BodySync.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/Conversions.h"

namespace platform::detail {
namespace {

// Bullet takes mass 0 to mean static, so a dynamic body's mass is held above it: a `mass` of 0 or
// below counts as 0.001.
constexpr float kMinMass = 1e-3f;
// Continuous collision: sweep a body that moves more than this share of its inner radius in a step,
// with a sphere of this share of it (smaller than the body, so resting contact never stops it).
constexpr float kCcdThresholdShare = 0.5f;
// For a ball of inner radius 0.5, sweeping starts once it moves more than 0.25 in a step, and the
// swept sphere has radius 0.4.
constexpr float kCcdSweepShare = 0.8f;

// Used only to share a body's mass among its colliders. A box's edges are twice its half extents,
// hence the factor 8: half extents of 0.5 give 8 × 0.125 = 1.
float Volume(const ColliderRecord& r) {
  if (r.kind == ShapeKind::Sphere) {
    const float radius = static_cast<const btSphereShape&>(*r.shape).getRadius();
    return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
  }
  const btVector3 half = static_cast<const btBoxShape&>(*r.shape).getHalfExtentsWithMargin();
  return 8 * half.x() * half.y() * half.z();
}

}  // namespace

// Registers the body without putting it in the Bullet world. `inWorld` false and `shapeDirty` true
// make the next `Sync` build its shape and add it, so colliders enabled in the meantime are
// included. A second call for a registered body does nothing.
void BodySync::Add(RigidBody& c) {
  if (c.slot_ >= 0) return;
  const int slot = WorldRecords::NewSlot(records_.bodies, records_.freeBodies);
  BodyRecord& b = records_.BodyAt(slot);
  b.component = &c;
  // Mass 1 and the empty shape are placeholders until `Rebuild` sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bullet_.emptyShape);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(slot);
  b.body->setUserIndex2(kBodyRole);
  // Only a velocity set by game code while the body was outside the world is taken over. The one
  // saved by `Remove` does not count, so a body that is disabled and enabled again starts at rest.
  if (c.velocitySet_) {
    b.body->setLinearVelocity(ToBullet(c.velocity_));
    b.body->setAngularVelocity(ToBullet(c.angularVelocity_));
  }
  c.velocitySet_ = false;
  b.colliders.clear();
  b.compound.reset();
  b.inWorld = false;
  b.shapeDirty = true;
  b.settingsApplied = false;
  b.wasActive = true;
  b.moveQueued = b.movedThisStep = false;
  c.slot_ = slot;
  // Colliders on this object or below it may now belong to this body instead of an ancestor's or
  // the static world.
  records_.ownershipDirty = true;
}

void BodySync::Remove(RigidBody& c) {
  const int slot = c.slot_;
  if (slot < 0) return;
  BodyRecord& b = records_.BodyAt(slot);
  // Saved on the component because the Bullet body that holds them is destroyed below.
  c.velocity_ = ToGlm(b.body->getLinearVelocity());
  c.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
  c.velocitySet_ = false;
  if (b.inWorld) {
    // Must come before the removal, while the contacts still exist: a sleeping body that rested on
    // this one would otherwise stay asleep in mid-air.
    bullet_.WakeTouching(b.body.get());
    bullet_.world.removeRigidBody(b.body.get());
  }
  // Its colliders find a new home at the next sync: an ancestor's body, or the static world.
  for (std::size_t i = 0; i < records_.colliders.size(); ++i) {
    ColliderRecord& r = records_.colliders[i];
    if (r.component == nullptr || r.body != slot) continue;
    r.body = -1;
    // Colliders that were part of the body's shape lose that shape and wait to be placed again;
    // others tied to the body only lose the link.
    if (r.place == Place::Body) {
      r.place = Place::Pending;
      r.shape.reset();
      records_.pending.push_back(static_cast<int>(i));
    }
  }
  b.body.reset();
  b.compound.reset();
  b.colliders.clear();
  b.inWorld = false;
  b.component = nullptr;
  // The slot will be reused, and the new generation tells its next body from this one.
  ++b.generation;
  c.slot_ = -1;
  records_.freeBodies.push_back(slot);
  records_.ownershipDirty = true;
}

// Returns the slot of the nearest registered body on `t` or its ancestors, or -1 when there is
// none. An object whose body is disabled or belongs to another world does not end the search,
// which goes on to the parent.
int BodySync::BodyOf(const Transform& t) const {
  for (const Transform* at = &t; at != nullptr; at = at->Parent()) {
    // Few objects carry a body: an object's components are looked through (in their order, the first
    // body wins) only when one of this world's bodies sits on it.
    const bool carriesBody = std::any_of(
        records_.bodies.begin(), records_.bodies.end(),
        [at](const BodyRecord& b) { return b.component != nullptr && &b.component->GetTransform() == at; });
    if (!carriesBody) continue;
    for (const auto& component : at->Owner().Components()) {
      const auto* body = dynamic_cast<const RigidBody*>(component.get());
      if (body != nullptr && body->slot_ >= 0 && body->world_ == &owner_) return body->slot_;
    }
  }
  return -1;
}

void BodySync::AddToWorld(BodyRecord& b) {
  const bool kinematic = b.component->kinematic_;
  // A body with no solid collider touches nothing: it pairs with nothing (its triggers are objects of
  // their own).
  const bool solid = !b.colliders.empty();
  const int group = !solid ? 0 : kinematic ? kKinematicGroup : kDynamicGroup;
  bullet_.world.addRigidBody(b.body.get(), group, MaskOf(group));
  if (kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

// Gives the body a shape made of its current colliders and puts it into the world afresh. It
// leaves the world first because Bullet's bounds and cached contacts were made for the old shape.
// With no colliders it keeps the empty shape, a zero offset and the default inertia.
void BodySync::Rebuild(int slot) {
  BodyRecord& b = records_.BodyAt(slot);
  btRigidBody& body = *b.body;
  if (b.inWorld) {
    bullet_.world.removeRigidBody(&body);
    b.inWorld = false;
  }
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &bullet_.emptyShape;
  b.offset = Pose{};
  b.innerRadius = 0;
  // From the solid sphere formula per kilogram: 0.4 × 0.5² = 0.1.
  b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of half a metre
  if (b.colliders.size() == 1) {
    // One collider is the body's shape itself (continuous collision needs a convex shape), with the
    // body's frame at the collider's centre.
    const ColliderRecord& r = records_.ColliderAt(b.colliders.front());
    shape = r.shape.get();
    // From here on the Bullet body sits at the collider's centre, not at the object's origin, and
    // every pose exchanged with the transform has to account for that.
    b.offset = r.framePose;
    b.innerRadius = r.innerRadius;
    shape->calculateLocalInertia(1, b.unitInertia);
  } else if (b.colliders.size() > 1) {
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
    float totalVolume = 0;
    // Mass is spread by volume, as if all colliders had the same density: volumes 1 and 3 get
    // shares of 0.25 and 0.75. If all volumes are zero, each collider gets an equal share.
    for (int child : b.colliders) totalVolume += Volume(records_.ColliderAt(child));
    glm::mat3 inertia(0);
    for (int child : b.colliders) {
      const ColliderRecord& r = records_.ColliderAt(child);
      compound->addChildShape(ToBullet(r.framePose), r.shape.get());
      const float share =
          totalVolume > 0 ? Volume(r) / totalVolume : 1.0f / static_cast<float>(b.colliders.size());
      btVector3 own;
      r.shape->calculateLocalInertia(share, own);
      const glm::mat3 rotation = glm::mat3_cast(r.framePose.rotation);
      const glm::vec3 d = r.framePose.position;
      // The collider's own inertia is turned into the body's axes, then the parallel axis theorem
      // adds the part due to its distance from the body's origin. A share of 0.5 at (2, 0, 0) adds
      // nothing about x and 0.5 × 4 = 2 about y and z.
      inertia += rotation *
                     glm::mat3(glm::vec3(own.x(), 0, 0), glm::vec3(0, own.y(), 0), glm::vec3(0, 0, own.z())) *
                     glm::transpose(rotation) +
                 share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      b.innerRadius = std::max(b.innerRadius, r.innerRadius);
    }
    // Bullet holds inertia as three values along the body's own axes, so only the diagonal is
    // passed on.
    b.unitInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
    shape = compound.get();
  }
  body.setCollisionShape(shape);
  // Replaced only after the body points at its new shape, because until then it still refers to
  // the old compound.
  b.compound = std::move(compound);
  // Inertia and inner radius may have changed even if no setting did, so `ApplySettings` must not
  // return early.
  b.settingsApplied = false;
  ApplySettings(b);
  const Transform& t = b.component->GetTransform();
  const btTransform pose = ToBullet(WorldPose(t) * b.offset);
  body.setWorldTransform(pose);
  // Bullet measures a kinematic body's velocity from this second transform, so leaving it behind
  // would turn the placement into motion.
  body.setInterpolationWorldTransform(pose);
  b.seenVersion = t.HierarchyVersion();
  AddToWorld(b);
  b.shapeDirty = false;
}

// Copies the component's tuning fields to Bullet when one of them differs from what was last
// applied. It runs at every sync, and the early return keeps that cheap and lets resting bodies
// sleep, since the dynamic branch below wakes the body.
void BodySync::ApplySettings(BodyRecord& b) {
  const RigidBody& c = *b.component;
  btRigidBody& body = *b.body;
  const float mass = std::max(c.mass, kMinMass);
  const bool kinematic = c.kinematic_;
  if (b.settingsApplied && mass == b.appliedMass && kinematic == b.appliedKinematic &&
      c.drag == b.appliedDrag && c.angularDrag == b.appliedAngularDrag && c.useGravity == b.appliedGravity &&
      c.continuousCollision == b.appliedContinuous) {
    return;
  }
  // The broadphase groups differ, so a body changing kind leaves the world and enters again.
  const bool reenter = b.inWorld && b.settingsApplied && kinematic != b.appliedKinematic;
  if (reenter) {
    bullet_.world.removeRigidBody(&body);
    b.inWorld = false;
  }
  if (kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Mass 0 marks a body static; this one moves, and must stay awake to carry what touches it.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Inertia grows linearly with mass, so the value per kilogram is scaled: 0.1 at 2 kg gives
    // 0.2.
    body.setMassProps(mass, b.unitInertia * mass);
    // Forced because the ordinary setter does not override `DISABLE_DEACTIVATION`, which the body
    // may still have from being kinematic.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  body.setDamping(std::clamp(c.drag, 0.0f, 1.0f), std::clamp(c.angularDrag, 0.0f, 1.0f));
  if (c.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(bullet_.world.getGravity());
  } else {
    // Without the flag, Bullet would give the body the world's gravity again when it is added or
    // when the world's gravity changes.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // A motion threshold of 0 turns sweeping off in Bullet.
  body.setCcdMotionThreshold(c.continuousCollision ? b.innerRadius * kCcdThresholdShare : 0);
  body.setCcdSweptSphereRadius(c.continuousCollision ? b.innerRadius * kCcdSweepShare : 0);
  b.appliedMass = mass;
  b.appliedKinematic = kinematic;
  b.appliedDrag = c.drag;
  b.appliedAngularDrag = c.angularDrag;
  b.appliedGravity = c.useGravity;
  b.appliedContinuous = c.continuousCollision;
  b.settingsApplied = true;
  // Last, because adding a body reads the flags set above.
  if (reenter) AddToWorld(b);
}

void BodySync::SyncAll() {
  for (std::size_t i = 0; i < records_.bodies.size(); ++i) {
    if (records_.bodies[i].component != nullptr) Sync(static_cast<int>(i));
  }
}

void BodySync::Sync(int slot) {
  BodyRecord& b = records_.BodyAt(slot);
  // A rebuild also applies the settings and takes in the current transform, so nothing else is
  // left to do.
  if (!b.inWorld || b.shapeDirty) {
    Rebuild(slot);
    return;
  }
  ApplySettings(b);
  const Transform& t = b.component->GetTransform();
  const std::uint64_t version = t.HierarchyVersion();
  if (version == b.seenVersion) return;
  b.seenVersion = version;
  // Game code wrote the transform: teleport. A kinematic body jumps without taking a velocity from
  // the jump (its next step measures its motion from here).
  btRigidBody& body = *b.body;
  // Done before the move, while the contacts at the old place are known, so that whatever rested
  // on the body can react.
  bullet_.WakeTouching(&body);
  const btTransform pose = ToBullet(WorldPose(t) * b.offset);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  if (b.component->kinematic_) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.activate(true);
  }
  // Bounds are refreshed now, so a ray cast that follows this sync finds the body at its new
  // place.
  bullet_.world.updateSingleAabb(&body);
}

// The body must be registered, since its slot is used unchecked; the same holds for `SetVelocity`,
// `SetKinematic` and `QueueMove`.
glm::vec3 BodySync::Velocity(const RigidBody& c, bool angular) const {
  const btRigidBody& b = *records_.BodyAt(c.slot_).body;
  return ToGlm(angular ? b.getAngularVelocity() : b.getLinearVelocity());
}

void BodySync::SetVelocity(RigidBody& c, const glm::vec3& velocity, bool angular) {
  if (c.kinematic_) {
    // Kept for when it turns dynamic: a kinematic body's velocity is the one it moves with.
    (angular ? c.angularVelocity_ : c.velocity_) = velocity;
    c.velocitySet_ = true;
    return;
  }
  btRigidBody& body = *records_.BodyAt(c.slot_).body;
  if (angular) {
    body.setAngularVelocity(ToBullet(velocity));
  } else {
    body.setLinearVelocity(ToBullet(velocity));
  }
  // Setting a velocity does not wake a sleeping Bullet body, which would then not move.
  body.activate(true);
}

// `ApplySettings` reads the component's `kinematic_`, not this argument, so the caller must have
// updated the field first. The argument only decides whether a velocity stored while the body was
// kinematic is put to use.
void BodySync::SetKinematic(RigidBody& c, bool kinematic) {
  BodyRecord& b = records_.BodyAt(c.slot_);
  btRigidBody& body = *b.body;
  const btVector3 zero(0, 0, 0);
  body.setLinearVelocity(zero);
  body.setAngularVelocity(zero);
  if (!kinematic && c.velocitySet_) {
    body.setLinearVelocity(ToBullet(c.velocity_));
    body.setAngularVelocity(ToBullet(c.angularVelocity_));
  }
  c.velocitySet_ = false;
  // Frozen where it is: its next step measures motion from here.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setInterpolationLinearVelocity(zero);
  body.setInterpolationAngularVelocity(zero);
  // A move queued before the switch must not be carried out after it.
  b.moveQueued = false;
  ApplySettings(b);
}

void BodySync::QueueMove(const RigidBody& c, const glm::vec3& position, const glm::quat& rotation) {
  BodyRecord& b = records_.BodyAt(c.slot_);
  // A later call before the step replaces the earlier target. The target is the object's pose;
  // `ApplyForces` adds the body's offset.
  b.moveQueued = true;
  b.moveTarget = {position, rotation};
}

void BodySync::SetGravity(const glm::vec3& gravity) {
  bullet_.world.setGravity(ToBullet(gravity));
  for (BodyRecord& b : records_.bodies) {
    // Bullet's own `setGravity` passes the value only to bodies in the world that are awake. This
    // loop reaches sleeping ones and those not added yet, and wakes them so that they respond.
    if (b.component != nullptr && b.component->useGravity && !b.component->kinematic_) {
      b.body->setGravity(ToBullet(gravity));
      b.body->activate(true);
    }
  }
}

// Runs after the sync and right before the simulation. Bodies not yet in the world are skipped and
// keep their pending pushes.
void BodySync::ApplyForces(float seconds) {
  for (BodyRecord& b : records_.bodies) {
    if (b.component == nullptr || !b.inWorld) continue;
    RigidBody& c = *b.component;
    btRigidBody& body = *b.body;
    if (c.kinematic_) {
      if (b.moveQueued) {
        b.moveQueued = false;
        b.movedThisStep = true;
        // Only the world transform is set. Bullet compares it with the interpolation transform of
        // the previous step and derives the velocity that pushes what the body touches.
        body.setWorldTransform(ToBullet(b.moveTarget * b.offset));
      }
    } else {
      const float mass = std::max(c.mass, kMinMass);
      // At mass 2 and a step of 0.02 s, a force of 10 adds 0.1, an impulse of 4 adds 2 and a
      // velocity change of 1 adds 1, so 3.1 m/s in all. Only the linear velocity changes; these
      // pushes cause no spin.
      const glm::vec3 change = (c.pendingForce_ / mass + c.pendingAcceleration_) * seconds +
                               c.pendingImpulse_ / mass + c.pendingVelocityChange_;
      // A zero change is skipped so that it does not wake a sleeping body.
      if (change != glm::vec3(0)) {
        body.setLinearVelocity(body.getLinearVelocity() + ToBullet(change));
        body.activate(true);
      }
    }
    // Cleared for kinematic bodies too, so pushes they ignored do not act once they turn dynamic.
    c.pendingForce_ = c.pendingAcceleration_ = c.pendingImpulse_ = c.pendingVelocityChange_ = glm::vec3(0);
    // Taken after the pushes but before the solver changes the velocity, so the approach speed of
    // a contact is still known after the step.
    b.stepLinear = body.getLinearVelocity();
    b.stepAngular = body.getAngularVelocity();
  }
}

void BodySync::WriteBack() {
  for (BodyRecord& b : records_.bodies) {
    if (b.component == nullptr || !b.inWorld) continue;
    const btRigidBody& body = *b.body;
    if (b.component->kinematic_) {
      // A kinematic body that was not moved leaves its transform alone; clearing the flag here
      // limits each move to one write.
      if (!std::exchange(b.movedThisStep, false)) continue;
    } else {
      const bool active = body.isActive();
      // A body that just fell asleep is written once more so its transform gets the final pose;
      // after that it is skipped until it wakes.
      if (!active && !b.wasActive) continue;
      b.wasActive = active;
    }
    // Undoes the offset: with a collider centred 1 above an unrotated object, a body at height 3
    // puts the object at height 2.
    const Pose pose = ToPose(body.getWorldTransform()) * b.offset.Inverse();
    Transform& t = b.component->GetTransform();
    t.SetPositionAndRotation(pose.position, pose.rotation);
    // Marks this write as seen, or the next `Sync` would take it for a teleport and wake the body.
    b.seenVersion = t.HierarchyVersion();
  }
  // Bullet computes bounds before it moves the bodies, so they lag behind the new poses.
  // `RefreshBounds` corrects them only if a ray cast asks.
  boundsStale_ = true;
}

// Expects a sync just before the shift, so that a changed version can only mean the object moved
// with the origin. The offset is subtracted: with an offset of 1000 along x, a body at 1005 goes
// to 5.
void BodySync::Shift(const glm::vec3& offset) {
  for (BodyRecord& b : records_.bodies) {
    if (b.component == nullptr || !b.inWorld) continue;
    const std::uint64_t version = b.component->GetTransform().HierarchyVersion();
    if (version == b.seenVersion) continue;  // not part of what moved
    b.seenVersion = version;
    bullet_.Translate(*b.body, ToBullet(-offset));
    // A waiting target was given in the old coordinates and has to move along.
    if (b.moveQueued) b.moveTarget.position -= offset;
  }
}

void BodySync::RefreshBounds() {
  // Only the first ray cast after a step pays for the refresh; later ones return here.
  if (!std::exchange(boundsStale_, false)) return;
  for (BodyRecord& b : records_.bodies) {
    if (b.component != nullptr && b.inWorld) bullet_.world.updateSingleAabb(b.body.get());
  }
}

}  // namespace platform::detail
