#include "platform/physics/bullet/DynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace platform::detail {

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  ReleaseContactsOf(object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  ReleaseContactsOf(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

void DynamicsWorld::ReleaseContactsOf(const btCollisionObject* object) {
  for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
    btPersistentManifold* manifold = m_predictiveManifolds[i];
    if (manifold->getBody0() != object && manifold->getBody1() != object) continue;
    m_dispatcher1->releaseManifold(manifold);
    // Out of the world's list too, or the next step would release it a second time.
    m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
    m_predictiveManifolds.pop_back();
  }
}

}  // namespace platform::detail
