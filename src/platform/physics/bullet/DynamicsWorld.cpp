#include "platform/physics/bullet/DynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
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

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  // The first sweeps of a step: what was proven in the last one no longer stands.
  clearance_.Forget();
  HoldClearSweeps(timeStep);
  btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  ReleaseHeldSweeps();
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  HoldClearSweeps(timeStep);
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  ReleaseHeldSweeps();
}

void DynamicsWorld::HoldClearSweeps(btScalar timeStep) {
  if (!getDispatchInfo().m_useContinuous) return;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // The bodies Bullet sweeps, as it picks them: awake, dynamic, convex, and moving farther in the
    // step than their threshold, to the pose it predicts.
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    const btScalar threshold2 = body->getCcdSquareMotionThreshold();
    if (threshold2 == 0 || !body->getCollisionShape()->isConvex()) continue;
    btTransform predicted;
    body->predictIntegratedTransform(timeStep, predicted);
    if (!(threshold2 < (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2())) continue;
    if (!clearance_.IsClear(*body, body->getCcdSweptSphereRadius(), predicted.getOrigin())) {
      ++sweepsLeft_;
      continue;
    }
    held_.push_back({body, body->getCcdMotionThreshold()});
    body->setCcdMotionThreshold(0);
    ++sweepsSkipped_;
  }
}

void DynamicsWorld::ReleaseHeldSweeps() {
  for (const HeldSweep& h : held_) h.body->setCcdMotionThreshold(h.threshold);
  held_.clear();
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
