#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <vector>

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
///
/// A step sweeps a body twice from the same pose, before and after the solver changed its velocity a
/// little. A proof keeps how much room the meshes leave beyond the reach (up to a slack), so that the
/// second sweep, if it ends within that room of the first, needs no second look at those meshes.
class SweepClearance final : public btBroadphaseAabbCallback {
 public:
  explicit SweepClearance(btCollisionWorld& world) : world_(world) {}

  /// Whether the sweep of `body` (which is in the world) from its pose to `to` is sure to meet nothing.
  bool IsClear(const btCollisionObject& body, btScalar sweptRadius, const btVector3& to);
  /// Drops the proofs kept so far: the world moves on.
  void Forget() { live_ = 0; }

  /// One object the box around the path meets.
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  /// A clear path, and the meshes near it, with how much farther than the reach they all lie.
  struct Proof {
    const btCollisionObject* body = nullptr;
    btVector3 from;
    btVector3 to;
    btScalar radius = 0;
    btScalar room = 0;
    std::vector<const btCollisionObject*> meshes;
  };

  /// How much farther than the sphere's radius and the mesh's margin every triangle of the mesh lies
  /// from the path (at least; no more than the tolerance and the slack are looked for).
  btScalar MeshRoom(const btCollisionObject& mesh) const;
  /// The proof of an earlier path of the body from the same pose whose meshes need no second look.
  const Proof* ProofToReuse() const;
  void Keep();

  btCollisionWorld& world_;
  const btCollisionObject* body_ = nullptr;
  btVector3 from_;
  btVector3 to_;
  btScalar radius_ = 0;
  btScalar tolerance_ = 0;
  bool clear_ = true;
  btScalar room_ = 0;                             // of the meshes looked into, the least
  std::vector<const btCollisionObject*> looked_;  // the meshes looked into
  const Proof* reused_ = nullptr;
  // The first `live_` are the proofs made by the first sweeps of the step under way (`Forget` as its
  // predictive contacts begin), for its second sweeps: between the two only velocities change, so the
  // meshes a proof looked into lie where they did.
  std::vector<Proof> proofs_;
  std::size_t live_ = 0;
};

}  // namespace platform::detail
