#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/DynamicsWorld.h"

namespace platform::detail {

/// Bullet's collision settings for our worlds: its pools of contact manifolds and collision algorithms
/// sized to what a game world holds at once (a ball, its magnet and the recycler touch a handful of
/// things; Bullet's default of 4,096 of each keeps 4 MiB resident for nothing). Past a pool's size
/// Bullet takes from the heap.
btDefaultCollisionConstructionInfo CollisionSettings();

/// The Bullet objects of one physics world, set up the way all of ours are: gravity (0, -9.81, 0),
/// resting contacts left a few millimetres deep, static bounds updated only when we move them.
struct BulletWorld {
  BulletWorld();
  /// Takes every object out of the world first, so the world never sees one its owner freed.
  void RemoveAll();

  /// Wakes the bodies near `object` before it moves or leaves, so nothing sleeps in the air.
  void WakeTouching(const btCollisionObject* object);
  /// Moves `object` (in the world) by `by`, where it stands and where it stood as the last step began,
  /// so that nothing reads a motion into the move (the velocity of a kinematic body, a sweep).
  void Translate(btCollisionObject& object, const btVector3& by);

  btDefaultCollisionConfiguration configuration{CollisionSettings()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  /// The shape of a body without colliders.
  btEmptyShape emptyShape;
};

}  // namespace platform::detail
