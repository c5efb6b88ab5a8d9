#include "platform/physics/bullet/SweepClearance.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <glm/vec3.hpp>

#include "platform/physics/bullet/SegmentTriangleDistance.h"

namespace platform::detail {
namespace {

// Conservative advancement stops at this distance (Bullet's own, in btContinuousConvexCollision).
constexpr btScalar kAdvancementStop = 0.001f;
// Room for the float error of Bullet's transforms and distances, and of ours: a centimetre, and a
// share of the coordinates' size.
constexpr btScalar kAbsoluteTolerance = 0.01f;
constexpr btScalar kRelativeTolerance = 1e-5f;
// How much room beyond the reach a proof looks for, for the step's second sweep to end in: the solver
// changes a rolling ball's velocity by a few tenths of a metre a second in a step, moving the end of
// its path by some millimetres.
constexpr btScalar kSlack = 0.02f;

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

/// The least distance from a segment of the triangles it is handed, in the mesh's frame, looking no
/// farther than `enough`; it stops looking once one lies within `refuted`.
class DistanceTest final : public btTriangleCallback {
 public:
  DistanceTest(const btVector3& from, const btVector3& to, double enough, double refuted)
      : from_(ToDouble(from)), to_(ToDouble(to)), enough_(enough), refuted_(refuted), least(enough) {}

  void processTriangle(btVector3* triangle, int, int) override {
    if (least <= refuted_) return;  // Bullet cannot be told to stop
    least = std::min(least, SegmentTriangleDistance(from_, to_, ToDouble(triangle[0]), ToDouble(triangle[1]),
                                                    ToDouble(triangle[2]), enough_));
  }

 private:
  glm::dvec3 from_;
  glm::dvec3 to_;
  double enough_;
  double refuted_;

 public:
  double least;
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
  room_ = tolerance_ + kSlack;
  looked_.clear();
  reused_ = ProofToReuse();
  // The broadphase is asked again even for a path proven before: between the two sweeps of a step it
  // brings the bounds of what moves up to date.
  const btVector3 box(radius_ + tolerance_, radius_ + tolerance_, radius_ + tolerance_);
  world_.getBroadphase()->aabbTest(Lower(from_, to_) - box, Upper(from_, to_) + box, *this);
  if (clear_ && reused_ == nullptr) Keep();
  return clear_;
}

const SweepClearance::Proof* SweepClearance::ProofToReuse() const {
  for (std::size_t i = 0; i < live_; ++i) {
    const Proof& p = proofs_[i];
    // Every point of this path lies within the ends' distance of the proven path's point as far along.
    if (p.body == body_ && p.from == from_ && p.radius == radius_ &&
        (to_ - p.to).length() < p.room - tolerance_) {
      return &p;
    }
  }
  return nullptr;
}

void SweepClearance::Keep() {
  Proof* slot = nullptr;
  for (std::size_t i = 0; i < live_ && slot == nullptr; ++i) {
    if (proofs_[i].body == body_) slot = &proofs_[i];
  }
  if (slot == nullptr) {
    if (live_ == proofs_.size()) proofs_.emplace_back();
    slot = &proofs_[live_++];
  }
  slot->body = body_;
  slot->from = from_;
  slot->to = to_;
  slot->radius = radius_;
  slot->room = room_;
  slot->meshes.assign(looked_.begin(), looked_.end());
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
  if (!stands || other->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    clear_ = false;
    return false;
  }
  if (reused_ != nullptr &&
      std::find(reused_->meshes.begin(), reused_->meshes.end(), other) != reused_->meshes.end()) {
    return true;
  }
  const btScalar room = MeshRoom(*other);
  clear_ = room > tolerance_;
  room_ = std::min(room_, room);
  looked_.push_back(other);
  return clear_;
}

btScalar SweepClearance::MeshRoom(const btCollisionObject& mesh) const {
  const auto& shape = static_cast<const btConcaveShape&>(*mesh.getCollisionShape());
  const btScalar touching = radius_ + shape.getMargin();
  const btScalar enough = touching + tolerance_ + kSlack;
  // The triangles are handed over in the mesh's frame (scaled): so is the path.
  const btTransform toLocal = mesh.getWorldTransform().inverse();
  const btVector3 from = toLocal * from_;
  const btVector3 to = toLocal * to_;
  const btVector3 box(enough, enough, enough);
  DistanceTest test(from, to, enough, touching + tolerance_);
  shape.processAllTriangles(&test, Lower(from, to) - box, Upper(from, to) + box);
  return static_cast<btScalar>(test.least) - touching;
}

}  // namespace platform::detail
