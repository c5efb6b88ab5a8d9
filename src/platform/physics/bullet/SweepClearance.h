#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace platform::detail {

/// A cheap proof that Bullet's continuous-collision sweep of a body over one step can find no hit.
///
/// Bullet sweeps a sphere of the body's swept-sphere radius from where the body stands to where the
/// step would take it, against everything its broadphase finds along the way that the body collides
/// with and answers contacts from, and conservative advancement reports a hit only where the sphere
/// comes within a millimetre of a shape's margin. The proof looks at everything in a box around that
/// path (more than the sweep looks at): it holds when every such object is filtered out as the sweep
/// would filter it, or is a static or kinematic triangle mesh all of whose triangles near the box lie
/// farther from the path than the sphere's radius, the mesh's margin and a tolerance that covers float
/// error. Anything else (a convex obstacle, another body, a triangle within reach) refutes it, and
/// the sweep is Bullet's to run.
class SweepClearance final : public btBroadphaseAabbCallback {
 public:
  explicit SweepClearance(btCollisionWorld& world) : world_(world) {}

  /// Whether the sweep of `body` (which is in the world) from its pose to `to` is sure to meet nothing.
  bool IsClear(const btCollisionObject& body, btScalar sweptRadius, const btVector3& to);

  /// One object the box around the path meets.
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  /// Whether every triangle of the mesh object near the path lies out of reach of it.
  bool MeshIsOutOfReach(const btCollisionObject& mesh) const;

  btCollisionWorld& world_;
  const btCollisionObject* body_ = nullptr;
  btVector3 from_;
  btVector3 to_;
  btScalar radius_ = 0;
  btScalar tolerance_ = 0;
  bool clear_ = true;
};

}  // namespace platform::detail
