#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <vector>

#include "platform/physics/bullet/SweepClearance.h"

namespace platform::detail {

/// Bullet's discrete dynamics world, with one rule added: no contact record outlives the removal of an
/// object it refers to.
///
/// Removing an object from Bullet's world frees the broadphase pairs it is in and the contact manifolds
/// those pairs own, but not the speculative contacts that continuous collision made for a body in the
/// last step (the dispatcher holds them until the next step begins). A body freed after its removal
/// would leave them pointing at freed memory, for anything that walks the dispatcher's manifolds in
/// between (waking what touches a surface, finding contacts). Every way out of the world, the
/// removal of a plain collision object or of a rigid body, goes through `ReleaseContactsOf` first.
///
/// Only rigid bodies move by themselves in it: every other object is moved by its owner, who then
/// updates its bounds (`updateSingleAabb`).
///
/// A fast body's continuous collision costs two sphere sweeps a step (one for the speculative contacts,
/// one to stop it short of a hit), each a convex cast against every triangle near its path; a ball
/// rolling on a floor meets nothing in nearly all of them, and a sweep that meets nothing changes
/// nothing. Before each, the world tries to prove that it will meet nothing (`SweepClearance`), and
/// where it can, the body is not swept in that call: the step comes out bit for bit as Bullet's own.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

  /// Brings the bounds of the bodies that may have moved up to date before a step. Bullet would also
  /// redo every static or trigger object's, each step, which also keeps them all in the broadphase's
  /// tree of moving things; only our sync moves those, and it updates their bounds when it does.
  void updateAabbs() override;

  /// The sweeps proven to meet nothing, and so skipped, and those left to Bullet, since the world began.
  std::int64_t SweepsSkipped() const { return sweepsSkipped_; }
  std::int64_t SweepsLeft() const { return sweepsLeft_; }

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  struct HeldSweep {
    btRigidBody* body;
    btScalar threshold;
  };

  /// Turns off, for one call of Bullet's, the sweep of every body Bullet would sweep whose sweep is
  /// proven to meet nothing: Bullet sweeps a body whose step's motion exceeds its threshold, so a
  /// threshold of zero is no sweep.
  void HoldClearSweeps(btScalar timeStep);
  /// Gives the held bodies their thresholds back.
  void ReleaseHeldSweeps();

  /// Frees the speculative contacts that refer to `object`.
  void ReleaseContactsOf(const btCollisionObject* object);

  SweepClearance clearance_{*this};
  std::vector<HeldSweep> held_;
  std::int64_t sweepsSkipped_ = 0;
  std::int64_t sweepsLeft_ = 0;
};

}  // namespace platform::detail
