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
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  /// Frees the speculative contacts that refer to `object`.
  void ReleaseContactsOf(const btCollisionObject* object);
};

}  // namespace platform::detail
