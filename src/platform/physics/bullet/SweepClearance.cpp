#include "platform/physics/bullet/SweepClearance.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <glm/vec3.hpp>

#include "platform/physics/bullet/SegmentReach.h"

namespace platform::detail {
namespace {

// Conservative advancement stops at this distance (Bullet's own, in btContinuousConvexCollision).
constexpr btScalar kAdvancementStop = 0.001f;
// Room for the float error of Bullet's transforms and distances, and of ours: a centimetre, and a
// share of the coordinates' size.
constexpr btScalar kAbsoluteTolerance = 0.01f;
constexpr btScalar kRelativeTolerance = 1e-5f;

glm::dvec3 ToDouble(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btScalar LargestCoordinate(const btVector3& v) {
  return std::max({btFabs(v.x()), btFabs(v.y()), btFabs(v.z())});
}

btVector3 Lower(btVector3 a, const btVector3& b) {
  a.setMin(b);
  return a;
}

btVector3 Upper(btVector3 a, const btVector3& b) {
  a.setMax(b);
  return a;
}

/// Finds whether any triangle it is handed comes within reach of a segment, in the mesh's frame.
class ReachTest final : public btTriangleCallback {
 public:
  ReachTest(const btVector3& from, const btVector3& to, double reach)
      : from_(ToDouble(from)), to_(ToDouble(to)), reach_(reach) {}

  void processTriangle(btVector3* triangle, int, int) override {
    if (reached) return;  // Bullet cannot be told to stop
    reached = SegmentWithinReachOfTriangle(from_, to_, ToDouble(triangle[0]), ToDouble(triangle[1]),
                                           ToDouble(triangle[2]), reach_);
  }

  bool reached = false;

 private:
  glm::dvec3 from_;
  glm::dvec3 to_;
  double reach_;
};

}  // namespace

bool SweepClearance::IsClear(const btCollisionObject& body, btScalar sweptRadius, const btVector3& to) {
  body_ = &body;
  from_ = body.getWorldTransform().getOrigin();
  to_ = to;
  radius_ = sweptRadius;
  tolerance_ = kAdvancementStop + kAbsoluteTolerance +
               kRelativeTolerance * std::max(LargestCoordinate(from_), LargestCoordinate(to_));
  clear_ = true;
  const btVector3 room(radius_ + tolerance_, radius_ + tolerance_, radius_ + tolerance_);
  world_.getBroadphase()->aabbTest(Lower(from_, to_) - room, Upper(from_, to_) + room, *this);
  return clear_;
}

bool SweepClearance::process(const btBroadphaseProxy* proxy) {
  if (!clear_) return false;
  const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (other == body_) return true;
  // The sweep's own filter: the body's groups against the other's, and both answering contacts.
  const btBroadphaseProxy& mine = *body_->getBroadphaseHandle();
  if ((proxy->m_collisionFilterGroup & mine.m_collisionFilterMask) == 0 ||
      (mine.m_collisionFilterGroup & proxy->m_collisionFilterMask) == 0) {
    return true;
  }
  if (!world_.getDispatcher()->needsResponse(body_, other)) return true;
  // A body that moves in the step may stand elsewhere by the time Bullet sweeps; only what holds still
  // through it is looked into.
  const bool stands = btRigidBody::upcast(other) == nullptr || other->isStaticOrKinematicObject();
  clear_ = stands && other->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
           MeshIsOutOfReach(*other);
  return clear_;
}

bool SweepClearance::MeshIsOutOfReach(const btCollisionObject& mesh) const {
  const auto& shape = static_cast<const btConcaveShape&>(*mesh.getCollisionShape());
  const btScalar reach = radius_ + shape.getMargin() + tolerance_;
  // The triangles are handed over in the mesh's frame (scaled): so is the path.
  const btTransform toLocal = mesh.getWorldTransform().inverse();
  const btVector3 from = toLocal * from_;
  const btVector3 to = toLocal * to_;
  const btVector3 room(reach, reach, reach);
  ReachTest test(from, to, reach);
  shape.processAllTriangles(&test, Lower(from, to) - room, Upper(from, to) + room);
  return !test.reached;
}

}  // namespace platform::detail
