#include "platform/physics/bullet/BulletWorld.h"

#include "platform/physics/bullet/CollisionGroups.h"

namespace platform::detail {
namespace {

// Resting contacts are left this deep. Settled at zero distance, a contact would be on either side by
// float noise: a touching pair would not always read as a negative distance, and a ball resting on a
// mesh would now and then lose it for a step (Bullet collides only the triangles its bounds overlap).
constexpr float kContactSlop = 0.005f;

// Eight at most in play over headless runs of two minutes; a world can hold more, from the heap.
constexpr int kPooledManifolds = 64;
constexpr int kPooledAlgorithms = 64;

}  // namespace

btDefaultCollisionConstructionInfo CollisionSettings() {
  btDefaultCollisionConstructionInfo settings;
  settings.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
  settings.m_defaultMaxCollisionAlgorithmPoolSize = kPooledAlgorithms;
  return settings;
}

BulletWorld::BulletWorld() {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_linearSlop = kContactSlop;
  // Static things are moved only by Sync, which updates their bounds itself.
  world.setForceUpdateAllAabbs(false);
}

void BulletWorld::RemoveAll() {
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
}

void BulletWorld::Translate(btCollisionObject& object, const btVector3& by) {
  object.getWorldTransform().getOrigin() += by;
  btTransform before = object.getInterpolationWorldTransform();
  before.getOrigin() += by;
  object.setInterpolationWorldTransform(before);
  world.updateSingleAabb(&object);
}

void BulletWorld::WakeTouching(const btCollisionObject* object) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = manifold->getBody0() == object   ? manifold->getBody1()
                                     : manifold->getBody1() == object ? manifold->getBody0()
                                                                      : nullptr;
    // Bodies are the only objects of the body role, and they are ours to change.
    if (other != nullptr && other->getUserIndex2() == kBodyRole) {
      const_cast<btCollisionObject*>(other)->activate(true);
    }
  }
}

}  // namespace platform::detail
