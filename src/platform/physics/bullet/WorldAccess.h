#pragma once

#include <btBulletDynamicsCommon.h>

namespace platform {
class PhysicsWorld;
}

namespace platform::detail {

/// The Bullet world behind a `PhysicsWorld`, for what measures it against Bullet alone (the world
/// benchmark's bare copy of it), to read: nothing in the engine or the game uses it. Defined with the
/// world's parts, in PhysicsWorld.cpp.
struct WorldAccess {
  static btDiscreteDynamicsWorld& Bullet(PhysicsWorld& world);
};

}  // namespace platform::detail
