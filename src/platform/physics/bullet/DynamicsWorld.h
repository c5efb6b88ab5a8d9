#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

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
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

  /// Brings the bounds of the bodies that may have moved up to date before a step. Bullet would also
  /// redo every static or trigger object's, each step, which also keeps them all in the broadphase's
  /// tree of moving things; only our sync moves those, and it updates their bounds when it does.
  void updateAabbs() override;

 private:
  /// Frees the speculative contacts that refer to `object`.
  void ReleaseContactsOf(const btCollisionObject* object);
};

}  // namespace platform::detail
