#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxFace.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

static_assert(sizeof(btScalar) == sizeof(float),
              "the surfaces hand float vertices to Bullet: link the float build");

namespace platform {
namespace {

using detail::BoxCorners;
using detail::BoxFace;
using detail::Overlap;

// Broadphase groups. Static things never pair with static or kinematic things; triggers (kinematic
// collision objects without contact response) pair with everything, static colliders included.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
constexpr int kMovingOrTrigger = kDynamicGroup | kTriggerGroup;

// What a Bullet collision object stands for (its user index 2); its user index is the record's slot.
enum ObjectRole : int { kBodyRole = 1, kColliderRole = 2, kSurfaceRole = 3 };

// Corners closer than this are one corner when boxes are merged. A millimetre keeps seams closed well
// away from the origin, where float positions lose digits.
constexpr float kWeldTolerance = 1e-3f;
// Surfaces whose bounds come this close are neighbours, whose shared edges each must know.
constexpr float kNeighbourMargin = 0.01f;
// Resting contacts are left this deep. Settled at zero distance, a contact would be on either side by
// float noise: a touching pair would not always read as a negative distance, and a ball resting on a
// mesh would now and then lose it for a step (Bullet collides only the triangles its bounds overlap).
constexpr float kContactSlop = 0.005f;
constexpr float kMaxRayDistance = 1e6f;
constexpr float kMinMass = 1e-3f;
constexpr float kMinExtent = 1e-4f;
// Continuous collision: sweep a body that moves more than this share of its inner radius in a step,
// with a sphere of this share of it (smaller than the body, so resting contact never stops it).
constexpr float kCcdThresholdShare = 0.5f;
constexpr float kCcdSweepShare = 0.8f;

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// A rigid pose: position and rotation.
struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};

  Pose operator*(const Pose& local) const {
    return {position + rotation * local.position, rotation * local.rotation};
  }
  Pose Inverse() const {
    const glm::quat inverse = glm::inverse(rotation);
    return {inverse * -position, inverse};
  }
  bool operator==(const Pose&) const = default;
};

btTransform ToBullet(const Pose& pose) {
  return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
Pose ToPose(const btTransform& transform) {
  return {ToGlm(transform.getOrigin()), ToGlm(transform.getRotation())};
}
Pose WorldPose(const Transform& transform) { return {transform.Position(), transform.Rotation()}; }

// A point in `t`'s local space, in the unscaled frame of its ancestor (or itself) `frame`. Built from
// local poses only, so it stays exact however far the frame is from the origin.
glm::vec3 PointInFrame(const Transform& t, glm::vec3 point, const Transform& frame) {
  for (const Transform* at = &t; at != &frame; at = at->Parent()) {
    point = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * point);
  }
  return frame.LossyScale() * point;
}

glm::quat RotationInFrame(const Transform& t, const Transform& frame) {
  glm::quat rotation(1, 0, 0, 0);
  for (const Transform* at = &t; at != &frame; at = at->Parent()) rotation = at->LocalRotation() * rotation;
  return rotation;
}

/// Maps points from one frame into another, in double precision, so that two pieces far from the
/// origin still meet exactly.
struct FrameChange {
  glm::dquat rotation{1, 0, 0, 0};
  glm::dvec3 offset{0};

  FrameChange(const Pose& into, const Pose& from) {
    const glm::dquat inverse = glm::inverse(glm::dquat(into.rotation));
    rotation = inverse * glm::dquat(from.rotation);
    offset = inverse * (glm::dvec3(from.position) - glm::dvec3(into.position));
  }
  glm::vec3 Point(const glm::vec3& p) const { return glm::vec3(rotation * glm::dvec3(p) + offset); }
  BoxFace Face(const BoxFace& face) const {
    BoxFace moved = face;
    for (glm::vec3& corner : moved.corners) corner = Point(corner);
    moved.centre = Point(face.centre);
    moved.normal = glm::vec3(rotation * glm::dvec3(face.normal));
    moved.owner = -1;
    return moved;
  }
};

bool BoundsTouch(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB, const glm::vec3& maxB,
                 float margin) {
  return glm::all(glm::lessThanEqual(minA, maxB + margin)) &&
         glm::all(glm::lessThanEqual(minB, maxA + margin));
}

std::uint64_t PairKey(int a, int b) {
  const auto low = static_cast<std::uint64_t>(std::min(a, b));
  const auto high = static_cast<std::uint64_t>(std::max(a, b));
  return (low << 32) | high;
}

// Bullet calls this for every new contact point on a surface mesh (they carry
// CF_CUSTOM_MATERIAL_CALLBACK). It is one process-wide function pointer, the same for every world, and
// it changes nothing but the point.
bool SmoothSurfaceContact(btManifoldPoint& point, const btCollisionObjectWrapper* other, int, int,
                          const btCollisionObjectWrapper* triangle, int trianglePart, int triangleIndex) {
  // In convex-against-mesh manifolds the mesh is always the second object.
  if (triangle->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE ||
      triangle->getCollisionObject()->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    return false;
  }
  const btVector3 normalBefore = point.m_normalWorldOnB;
  const btVector3 surfacePoint = point.m_positionWorldOnB;
  btAdjustInternalEdgeContacts(point, triangle, other, trianglePart, triangleIndex);
  if (point.m_normalWorldOnB == normalBefore ||
      other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
    return false;
  }
  // The adjustment turns the normal but leaves the point where the sphere met the edge, ahead of its
  // lowest point. There a rolling sphere's surface moves down into the floor, so the solver would push
  // it up at every seam. Put the point where the turned normal meets the sphere instead.
  const auto* sphere = static_cast<const btSphereShape*>(other->getCollisionShape());
  const btVector3 centre = other->getWorldTransform().getOrigin();
  const btVector3 normal = point.m_normalWorldOnB;
  const btScalar distance = normal.dot(centre - surfacePoint) - sphere->getRadius();
  point.m_positionWorldOnA = centre - normal * sphere->getRadius();
  point.m_positionWorldOnB = point.m_positionWorldOnA - normal * distance;
  point.m_distance1 = distance;
  point.m_localPointA = other->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnA);
  point.m_localPointB =
      triangle->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
  return false;
}

bool IsTrigger(const btCollisionObject* object) {
  return object->getUserIndex2() == kColliderRole && !object->hasContactResponse();
}

// Triggers meet static surfaces as volumes, tested after the step against the boxes the surface was
// made of: cheaper than Bullet's convex-against-triangle tests, which would also miss a trigger wholly
// inside a box.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if ((IsTrigger(a) && b->getUserIndex2() == kSurfaceRole) ||
      (IsTrigger(b) && a->getUserIndex2() == kSurfaceRole)) {
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

/// A mesh that only serves Bullet's internal-edge generator, which asks it, for each of its triangles in
/// turn, for the triangles near that one. It answers with the triangles that share an edge with it
/// (found once by welding corners) instead of building a BVH and offering every triangle whose bounds
/// overlap: the generator has nothing to do with the others, and the answer is the same. A question
/// it does not recognise gets every triangle whose bounds overlap.
class EdgeQueryMesh final : public btBvhTriangleMeshShape {
 public:
  EdgeQueryMesh(btStridingMeshInterface* mesh, const std::vector<glm::vec3>& vertices,
                const std::vector<int>& indices)
      : btBvhTriangleMeshShape(mesh, true, false), vertices_(vertices), indices_(indices) {
    const std::size_t count = indices.size() / 3;
    lows_.resize(count);
    highs_.resize(count);
    for (std::size_t t = 0; t < count; ++t) {
      lows_[t] = highs_[t] = vertices[static_cast<std::size_t>(indices[3 * t])];
      for (std::size_t k = 1; k < 3; ++k) {
        lows_[t] = glm::min(lows_[t], vertices[static_cast<std::size_t>(indices[3 * t + k])]);
        highs_[t] = glm::max(highs_[t], vertices[static_cast<std::size_t>(indices[3 * t + k])]);
      }
    }
    const std::vector<int> corner = WeldCorners();
    // Each edge as (lower corner, higher corner, triangle); runs of one edge are the triangles sharing it.
    std::vector<std::array<int, 3>> edges;
    edges.reserve(3 * count);
    for (std::size_t t = 0; t < count; ++t) {
      for (std::size_t k = 0; k < 3; ++k) {
        const int a = corner[static_cast<std::size_t>(indices[3 * t + k])];
        const int b = corner[static_cast<std::size_t>(indices[3 * t + (k + 1) % 3])];
        edges.push_back({std::min(a, b), std::max(a, b), static_cast<int>(t)});
      }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      for (std::size_t j = i + 1;
           j < edges.size() && edges[j][0] == edges[i][0] && edges[j][1] == edges[i][1]; ++j) {
        pairs.emplace_back(edges[i][2], edges[j][2]);
        pairs.emplace_back(edges[j][2], edges[i][2]);
      }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    start_.assign(count + 1, 0);
    for (const auto& [t, u] : pairs) ++start_[static_cast<std::size_t>(t) + 1];
    for (std::size_t t = 0; t < count; ++t) start_[t + 1] += start_[t];
    for (const auto& [t, u] : pairs) neighbours_.push_back(u);
  }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override {
    const std::size_t t = next_;
    if (t < lows_.size() && ToGlm(aabbMin) == lows_[t] && ToGlm(aabbMax) == highs_[t]) {
      ++next_;
      for (int i = start_[t]; i < start_[t + 1]; ++i)
        Report(callback, neighbours_[static_cast<std::size_t>(i)]);
      return;
    }
    for (std::size_t u = 0; u < lows_.size(); ++u) {
      if (BoundsTouch(lows_[u], highs_[u], ToGlm(aabbMin), ToGlm(aabbMax), 0))
        Report(callback, static_cast<int>(u));
    }
  }

 private:
  // The id of each vertex's corner: vertices within the weld tolerance of each other share one. Sorted
  // along the axis the mesh is longest on, so that few vertices fall within the tolerance on that axis.
  std::vector<int> WeldCorners() const {
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : vertices_) {
      low = glm::min(low, v);
      high = glm::max(high, v);
    }
    const glm::vec3 extent = high - low;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    std::vector<int> order(vertices_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto along = [this, axis](int v) { return vertices_[static_cast<std::size_t>(v)][axis]; };
    std::sort(order.begin(), order.end(), [&along](int a, int b) { return along(a) < along(b); });
    std::vector<int> corner(vertices_.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
      const int a = order[i];
      if (corner[static_cast<std::size_t>(a)] >= 0) continue;
      corner[static_cast<std::size_t>(a)] = a;
      for (std::size_t j = i + 1; j < order.size() && along(order[j]) - along(a) <= kWeldTolerance; ++j) {
        const auto b = static_cast<std::size_t>(order[j]);
        if (corner[b] < 0 &&
            glm::distance(vertices_[static_cast<std::size_t>(a)], vertices_[b]) <= kWeldTolerance) {
          corner[b] = a;
        }
      }
    }
    return corner;
  }

  void Report(btTriangleCallback* callback, int triangle) const {
    btVector3 corners[3];
    for (std::size_t k = 0; k < 3; ++k) {
      corners[k] =
          ToBullet(vertices_[static_cast<std::size_t>(indices_[3 * static_cast<std::size_t>(triangle) + k])]);
    }
    callback->processTriangle(corners, 0, triangle);
  }

  const std::vector<glm::vec3>& vertices_;
  const std::vector<int>& indices_;
  std::vector<glm::vec3> lows_, highs_;
  std::vector<int> start_, neighbours_;
  mutable std::size_t next_ = 0;
};

enum class ShapeKind : std::uint8_t { Box, Sphere };
// Where a collider lives in the Bullet world: not at all (a free record, or waiting to be placed), in
// its body's shape, in its root's merged surface, or as a collision object of its own.
enum class Place : std::uint8_t { Free, Pending, Body, Surface, Own };

struct ColliderRecord {
  Collider* component = nullptr;
  std::uint32_t generation = 0;
  ShapeKind kind = ShapeKind::Box;
  Place place = Place::Free;
  bool trigger = false;  // as placed
  int body = -1;         // the body it belongs to or, for a trigger, travels with
  int surface = -1;
  // What was built, to notice edits and moves.
  glm::vec3 builtCenter{0};
  glm::vec3 builtSize{0};  // a box's size; a sphere's radius in x
  glm::vec3 builtScale{1};
  std::uint64_t seenVersion = 0;
  Pose framePose;                      // in its body's frame
  std::array<glm::vec3, 8> corners{};  // in its surface's frame
  float innerRadius = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
};

struct BodyRecord {
  RigidBody* component = nullptr;
  std::uint32_t generation = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<int> colliders;  // in the order of the compound's children
  bool inWorld = false;
  bool shapeDirty = true;
  bool settingsApplied = false;
  bool wasActive = true;
  bool moveQueued = false;
  bool movedThisStep = false;
  Pose offset;  // the body's frame in its object's frame
  Pose moveTarget;
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // per kilogram
  float innerRadius = 0;
  std::uint64_t seenVersion = 0;
  float appliedMass = 0, appliedDrag = 0, appliedAngularDrag = 0;
  bool appliedGravity = false, appliedContinuous = false, appliedKinematic = false;
  btVector3 stepLinear{0, 0, 0}, stepAngular{0, 0, 0};  // as the last step began
};

// The static boxes under one root, merged into one triangle mesh.
struct SurfaceRecord {
  bool live = false;
  Ref<GameObject> root;
  const Transform* rootTransform = nullptr;
  std::vector<int> members;
  bool geometryDirty = true;  // a member was added, removed or changed
  bool moved = true;          // the root moved
  bool meshDirty = true;      // the mesh must be rebuilt (its own geometry or a neighbour's changed)
  std::uint64_t seenRootVersion = 0;
  Pose frame;
  std::vector<BoxFace> faces;    // every side of every member
  std::vector<BoxFace> exposed;  // the sides not pressed against another box
  glm::vec3 localMin{0}, localMax{0}, worldMin{0}, worldMax{0};
  std::vector<int> neighbours;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<int> triangleOwner;  // collider slot of each triangle, -1 once that collider left
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::unique_ptr<btTriangleInfoMap> edges;
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
};

struct Candidate {
  std::uint64_t key;
  float distance;
  int low, high;
  glm::vec3 point;
  glm::vec3 normal;  // pushes the low slot's collider away from the high one's
};

struct Begin {
  int low, high;
  std::uint32_t lowGeneration, highGeneration;
  glm::vec3 point;
  glm::vec3 normal;
  glm::vec3 relativeVelocity;  // of the low side relative to the high side
};

void ConfigureEdges(btTriangleInfoMap& edges) {
  edges.m_equalVertexThreshold = kWeldTolerance * kWeldTolerance;
}

}  // namespace

struct PhysicsWorld::State {
  explicit State(PhysicsWorld& owner) : self(owner) {
    gContactAddedCallback = &SmoothSurfaceContact;
    dispatcher.setNearCallback(&NearCallback);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_linearSlop = kContactSlop;
    // Static things are moved only by Sync, which updates their bounds itself.
    world.setForceUpdateAllAabbs(false);
    candidates.reserve(256);
    pairs.reserve(256);
    nextPairs.reserve(256);
    begins.reserve(64);
  }

  ~State() {
    // The records die before the world: take every object out first so the world never sees a freed one.
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
  }

  PhysicsWorld& self;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btEmptyShape emptyShape;

  std::vector<ColliderRecord> colliders;
  std::vector<int> freeColliders;
  std::vector<BodyRecord> bodies;
  std::vector<int> freeBodies;
  std::vector<SurfaceRecord> surfaces;
  std::vector<int> freeSurfaces;
  std::vector<int> pending;  // collider slots waiting to be placed
  bool ownershipDirty = false;
  bool neighboursStale = false;
  bool bodyBoundsStale = false;

  std::vector<Candidate> candidates;
  std::vector<std::uint64_t> pairs;  // touching pairs after the last step, sorted
  std::vector<std::uint64_t> nextPairs;
  std::vector<Begin> begins;
  std::vector<BoxFace> scratchFaces;

  // --- Lookups -----------------------------------------------------------------------------------

  bool Live(int slot, std::uint32_t generation) const {
    const ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    return r.generation == generation && r.component != nullptr;
  }

  ColliderRecord& ColliderAt(int slot) { return colliders[static_cast<std::size_t>(slot)]; }
  BodyRecord& BodyAt(int slot) { return bodies[static_cast<std::size_t>(slot)]; }
  SurfaceRecord& SurfaceAt(int slot) { return surfaces[static_cast<std::size_t>(slot)]; }

  /// The collider a contact or ray hit on `object` belongs to: `index` is the compound child or the
  /// triangle; -1 when there is none (a triangle whose collider has left).
  int ColliderOf(const btCollisionObject* object, int index) const {
    const int id = object->getUserIndex();
    switch (object->getUserIndex2()) {
      case kColliderRole:
        return id;
      case kBodyRole: {
        const BodyRecord& b = bodies[static_cast<std::size_t>(id)];
        if (b.colliders.empty()) return -1;
        if (!b.compound) return b.colliders.front();
        return index >= 0 && index < static_cast<int>(b.colliders.size())
                   ? b.colliders[static_cast<std::size_t>(index)]
                   : -1;
      }
      case kSurfaceRole: {
        const SurfaceRecord& s = surfaces[static_cast<std::size_t>(id)];
        return index >= 0 && index < static_cast<int>(s.triangleOwner.size())
                   ? s.triangleOwner[static_cast<std::size_t>(index)]
                   : -1;
      }
      default:
        return -1;
    }
  }

  /// The nearest body registered here on `t` or up its ancestors, or -1.
  int BodyOf(const Transform& t) const {
    for (const Transform* at = &t; at != nullptr; at = at->Parent()) {
      for (const auto& component : at->Owner().Components()) {
        const auto* body = dynamic_cast<const RigidBody*>(component.get());
        if (body != nullptr && body->slot_ >= 0 && body->world_ == &self) return body->slot_;
      }
    }
    return -1;
  }

  template <class F>
  static int NewSlot(std::vector<F>& records, std::vector<int>& freeSlots) {
    if (!freeSlots.empty()) {
      const int slot = freeSlots.back();
      freeSlots.pop_back();
      return slot;
    }
    records.emplace_back();
    return static_cast<int>(records.size()) - 1;
  }

  /// Wakes the bodies near `object` before it moves or leaves, so nothing sleeps in the air.
  void WakeTouching(const btCollisionObject* object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* other = manifold->getBody0() == object   ? manifold->getBody1()
                                       : manifold->getBody1() == object ? manifold->getBody0()
                                                                        : nullptr;
      if (other != nullptr && other->getUserIndex2() == kBodyRole) {
        BodyAt(other->getUserIndex()).body->activate(true);
      }
    }
  }

  // --- Colliders -----------------------------------------------------------------------------------

  void AddCollider(Collider& c) {
    if (c.slot_ >= 0) return;
    ShapeKind kind;
    if (dynamic_cast<BoxCollider*>(&c) != nullptr) {
      kind = ShapeKind::Box;
    } else if (dynamic_cast<SphereCollider*>(&c) != nullptr) {
      kind = ShapeKind::Sphere;
    } else {
      Log::Error(
          fmt::format("{} on \"{}\" is a collider of no known shape", c.Class().Name(), c.Owner().Path()));
      return;
    }
    const int slot = NewSlot(colliders, freeColliders);
    ColliderRecord& r = ColliderAt(slot);
    r.component = &c;
    r.kind = kind;
    r.place = Place::Pending;
    c.slot_ = slot;
    pending.push_back(slot);
  }

  void RemoveCollider(Collider& c) {
    const int slot = c.slot_;
    if (slot < 0) return;
    Unplace(slot);
    std::erase_if(pairs, [slot](std::uint64_t key) {
      return static_cast<int>(key >> 32) == slot || static_cast<int>(key & 0xffffffffu) == slot;
    });
    ColliderRecord& r = ColliderAt(slot);
    r.component = nullptr;
    r.place = Place::Free;
    ++r.generation;
    c.slot_ = -1;
    freeColliders.push_back(slot);
  }

  std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& r) {
    if (r.kind == ShapeKind::Box) {
      const glm::vec3 half = glm::max(glm::abs(r.builtSize * r.builtScale) * 0.5f, glm::vec3(kMinExtent));
      r.innerRadius = std::min({half.x, half.y, half.z});
      return std::make_unique<btBoxShape>(ToBullet(half));
    }
    const glm::vec3 scale = glm::abs(r.builtScale);
    r.innerRadius = std::max(std::fabs(r.builtSize.x) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r.innerRadius);
  }

  static Pose ColliderWorldPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    return {t.TransformPoint(c.center), t.Rotation()};
  }

  Pose PoseInBody(const Collider& c, int body) {
    const Transform& t = c.GetTransform();
    const Transform& frame = BodyAt(body).component->GetTransform();
    return {PointInFrame(t, c.center, frame), RotationInFrame(t, frame)};
  }

  static std::array<glm::vec3, 8> CornersInFrame(const BoxCollider& box, const Transform& frame) {
    std::array<glm::vec3, 8> corners;
    for (std::size_t i = 0; i < 8; ++i) {
      const glm::vec3 side((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f,
                           (i & 4) != 0 ? 0.5f : -0.5f);
      corners[i] = PointInFrame(box.GetTransform(), box.center + box.size * side, frame);
    }
    return corners;
  }

  bool Edited(const ColliderRecord& r) const {
    const Collider& c = *r.component;
    if (c.isTrigger != r.trigger || c.center != r.builtCenter) return true;
    if (r.kind == ShapeKind::Box) return static_cast<const BoxCollider&>(c).size != r.builtSize;
    return static_cast<const SphereCollider&>(c).radius != r.builtSize.x;
  }

  void PlaceCollider(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    Collider& c = *r.component;
    Transform& t = c.GetTransform();
    r.trigger = c.isTrigger;
    r.builtCenter = c.center;
    r.builtSize = r.kind == ShapeKind::Box ? static_cast<const BoxCollider&>(c).size
                                           : glm::vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
    r.builtScale = t.LossyScale();
    r.seenVersion = t.HierarchyVersion();
    const int body = BodyOf(t);
    if (r.trigger || (body < 0 && r.kind == ShapeKind::Sphere)) {
      r.body = r.trigger ? body : -1;
      PlaceOwn(slot);
    } else if (body >= 0) {
      r.shape = MakeShape(r);
      r.framePose = PoseInBody(c, body);
      r.body = body;
      r.place = Place::Body;
      BodyRecord& b = BodyAt(body);
      b.colliders.push_back(slot);
      b.shapeDirty = true;
    } else {
      Transform& root = t.Root();
      const int surface = SurfaceFor(root);
      ColliderRecord& placed = ColliderAt(slot);
      placed.corners = CornersInFrame(static_cast<const BoxCollider&>(c), root);
      placed.surface = surface;
      placed.place = Place::Surface;
      SurfaceRecord& s = SurfaceAt(surface);
      s.members.push_back(slot);
      s.geometryDirty = true;
    }
  }

  void PlaceOwn(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    r.shape = MakeShape(r);
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *r.object;
    object.setCollisionShape(r.shape.get());
    object.setUserIndex(slot);
    object.setUserIndex2(kColliderRole);
    if (r.trigger) {
      object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
      object.forceActivationState(DISABLE_DEACTIVATION);
    }
    const btTransform pose = ToBullet(ColliderWorldPose(*r.component));
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    world.addCollisionObject(&object, r.trigger ? kTriggerGroup : kStaticGroup,
                             r.trigger ? kAllGroups : kMovingOrTrigger);
    r.place = Place::Own;
  }

  /// Takes the collider out of the Bullet world; it waits for placement again (or is freed).
  void Unplace(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    switch (r.place) {
      case Place::Own:
        if (!r.trigger) WakeTouching(r.object.get());
        world.removeCollisionObject(r.object.get());
        r.object.reset();
        r.shape.reset();
        break;
      case Place::Body: {
        const int body = r.body;
        std::erase(BodyAt(body).colliders, slot);
        // At once, so the body's shape never holds a freed child.
        RebuildBody(body);
        ColliderAt(slot).shape.reset();
        break;
      }
      case Place::Surface: {
        const int surface = r.surface;
        SurfaceRecord& s = SurfaceAt(surface);
        // Rays and contacts ignore its triangles until the mesh is rebuilt at the next sync.
        std::replace(s.triangleOwner.begin(), s.triangleOwner.end(), slot, -1);
        std::erase(s.members, slot);
        s.geometryDirty = true;
        if (s.members.empty()) DestroySurface(surface);
        break;
      }
      case Place::Free:
      case Place::Pending:
        break;
    }
    ColliderRecord& after = ColliderAt(slot);
    after.place = Place::Pending;
    after.body = -1;
    after.surface = -1;
  }

  void Replace(int slot) {
    Unplace(slot);
    pending.push_back(slot);
  }

  /// Whether the collider still lives where its place in the hierarchy says; if not it is taken out
  /// and queued for placement (true).
  bool Rehome(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    const Transform& t = r.component->GetTransform();
    const int body = BodyOf(t);
    if (r.trigger) {
      r.body = body;
      return false;
    }
    bool home;
    if (body >= 0) {
      home = r.place == Place::Body && r.body == body;
    } else if (r.kind == ShapeKind::Box) {
      const Transform* root = &t;
      while (root->Parent() != nullptr) root = root->Parent();
      home = r.place == Place::Surface && SurfaceAt(r.surface).rootTransform == root;
    } else {
      home = r.place == Place::Own;
    }
    if (home) return false;
    Replace(slot);
    return true;
  }

  void SyncCollider(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    if (Edited(r)) {
      Replace(slot);
      return;
    }
    const Transform& t = r.component->GetTransform();
    const std::uint64_t version = t.HierarchyVersion();
    if (version == r.seenVersion) return;
    r.seenVersion = version;
    if (Rehome(slot)) return;
    if (t.LossyScale() != r.builtScale) {
      Replace(slot);
      return;
    }
    switch (r.place) {
      case Place::Own: {
        if (!r.trigger) WakeTouching(r.object.get());
        const btTransform pose = ToBullet(ColliderWorldPose(*r.component));
        r.object->setWorldTransform(pose);
        r.object->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(r.object.get());
        break;
      }
      case Place::Body: {
        const Pose pose = PoseInBody(*r.component, r.body);
        if (pose != r.framePose) {
          r.framePose = pose;
          BodyAt(r.body).shapeDirty = true;
        }
        break;
      }
      case Place::Surface: {
        SurfaceRecord& s = SurfaceAt(r.surface);
        const auto corners = CornersInFrame(static_cast<const BoxCollider&>(*r.component), *s.rootTransform);
        if (corners != r.corners) {
          r.corners = corners;
          s.geometryDirty = true;
        }
        break;
      }
      case Place::Free:
      case Place::Pending:
        break;
    }
  }

  // --- Bodies --------------------------------------------------------------------------------------

  void AddBody(RigidBody& c) {
    if (c.slot_ >= 0) return;
    const int slot = NewSlot(bodies, freeBodies);
    BodyRecord& b = BodyAt(slot);
    b.component = &c;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(kBodyRole);
    if (c.velocitySet_) {
      b.body->setLinearVelocity(ToBullet(c.velocity_));
      b.body->setAngularVelocity(ToBullet(c.angularVelocity_));
    }
    c.velocitySet_ = false;
    b.colliders.clear();
    b.compound.reset();
    b.inWorld = false;
    b.shapeDirty = true;
    b.settingsApplied = false;
    b.wasActive = true;
    b.moveQueued = b.movedThisStep = false;
    c.slot_ = slot;
    ownershipDirty = true;
  }

  void RemoveBody(RigidBody& c) {
    const int slot = c.slot_;
    if (slot < 0) return;
    BodyRecord& b = BodyAt(slot);
    c.velocity_ = ToGlm(b.body->getLinearVelocity());
    c.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
    c.velocitySet_ = false;
    if (b.inWorld) {
      WakeTouching(b.body.get());
      world.removeRigidBody(b.body.get());
    }
    // Its colliders find a new home at the next sync: an ancestor's body, or the static world.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      ColliderRecord& r = colliders[i];
      if (r.component == nullptr || r.body != slot) continue;
      r.body = -1;
      if (r.place == Place::Body) {
        r.place = Place::Pending;
        r.shape.reset();
        pending.push_back(static_cast<int>(i));
      }
    }
    b.body.reset();
    b.compound.reset();
    b.colliders.clear();
    b.inWorld = false;
    b.component = nullptr;
    ++b.generation;
    c.slot_ = -1;
    freeBodies.push_back(slot);
    ownershipDirty = true;
  }

  void AddToWorld(BodyRecord& b) {
    const bool kinematic = b.component->kinematic_;
    world.addRigidBody(b.body.get(), kinematic ? kKinematicGroup : kDynamicGroup,
                       kinematic ? kMovingOrTrigger : kAllGroups);
    if (kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
  }

  /// Builds the body's shape from its colliders and (re)enters it into the world at its object's pose.
  void RebuildBody(int slot) {
    BodyRecord& b = BodyAt(slot);
    btRigidBody& body = *b.body;
    if (b.inWorld) {
      world.removeRigidBody(&body);
      b.inWorld = false;
    }
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &emptyShape;
    b.offset = Pose{};
    b.innerRadius = 0;
    b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of half a metre
    if (b.colliders.size() == 1) {
      // One collider is the body's shape itself (continuous collision needs a convex shape), with the
      // body's frame at the collider's centre.
      const ColliderRecord& r = ColliderAt(b.colliders.front());
      shape = r.shape.get();
      b.offset = r.framePose;
      b.innerRadius = r.innerRadius;
      shape->calculateLocalInertia(1, b.unitInertia);
    } else if (b.colliders.size() > 1) {
      compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
      float totalVolume = 0;
      for (int child : b.colliders) totalVolume += Volume(ColliderAt(child));
      glm::mat3 inertia(0);
      for (int child : b.colliders) {
        const ColliderRecord& r = ColliderAt(child);
        compound->addChildShape(ToBullet(r.framePose), r.shape.get());
        const float share =
            totalVolume > 0 ? Volume(r) / totalVolume : 1.0f / static_cast<float>(b.colliders.size());
        btVector3 own;
        r.shape->calculateLocalInertia(share, own);
        const glm::mat3 rotation = glm::mat3_cast(r.framePose.rotation);
        const glm::vec3 d = r.framePose.position;
        inertia +=
            rotation *
                glm::mat3(glm::vec3(own.x(), 0, 0), glm::vec3(0, own.y(), 0), glm::vec3(0, 0, own.z())) *
                glm::transpose(rotation) +
            share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        b.innerRadius = std::max(b.innerRadius, r.innerRadius);
      }
      b.unitInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
      shape = compound.get();
    }
    body.setCollisionShape(shape);
    b.compound = std::move(compound);
    b.settingsApplied = false;
    ApplySettings(b);
    const Transform& t = b.component->GetTransform();
    const btTransform pose = ToBullet(WorldPose(t) * b.offset);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.seenVersion = t.HierarchyVersion();
    AddToWorld(b);
    b.shapeDirty = false;
  }

  static float Volume(const ColliderRecord& r) {
    if (r.kind == ShapeKind::Sphere) {
      const float radius = static_cast<const btSphereShape&>(*r.shape).getRadius();
      return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
    }
    const btVector3 half = static_cast<const btBoxShape&>(*r.shape).getHalfExtentsWithMargin();
    return 8 * half.x() * half.y() * half.z();
  }

  /// Hands the component's tuning fields to Bullet when they changed.
  void ApplySettings(BodyRecord& b) {
    const RigidBody& c = *b.component;
    btRigidBody& body = *b.body;
    const float mass = std::max(c.mass, kMinMass);
    const bool kinematic = c.kinematic_;
    if (b.settingsApplied && mass == b.appliedMass && kinematic == b.appliedKinematic &&
        c.drag == b.appliedDrag && c.angularDrag == b.appliedAngularDrag &&
        c.useGravity == b.appliedGravity && c.continuousCollision == b.appliedContinuous) {
      return;
    }
    // The broadphase groups differ, so a body changing kind leaves the world and enters again.
    const bool reenter = b.inWorld && b.settingsApplied && kinematic != b.appliedKinematic;
    if (reenter) {
      world.removeRigidBody(&body);
      b.inWorld = false;
    }
    if (kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      // Mass 0 marks a body static; this one moves, and must stay awake to carry what touches it.
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, b.unitInertia * mass);
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
    body.updateInertiaTensor();
    body.setDamping(std::clamp(c.drag, 0.0f, 1.0f), std::clamp(c.angularDrag, 0.0f, 1.0f));
    if (c.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world.getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    body.setCcdMotionThreshold(c.continuousCollision ? b.innerRadius * kCcdThresholdShare : 0);
    body.setCcdSweptSphereRadius(c.continuousCollision ? b.innerRadius * kCcdSweepShare : 0);
    b.appliedMass = mass;
    b.appliedKinematic = kinematic;
    b.appliedDrag = c.drag;
    b.appliedAngularDrag = c.angularDrag;
    b.appliedGravity = c.useGravity;
    b.appliedContinuous = c.continuousCollision;
    b.settingsApplied = true;
    if (reenter) AddToWorld(b);
  }

  void SyncBody(int slot) {
    BodyRecord& b = BodyAt(slot);
    if (!b.inWorld || b.shapeDirty) {
      RebuildBody(slot);
      return;
    }
    ApplySettings(b);
    const Transform& t = b.component->GetTransform();
    const std::uint64_t version = t.HierarchyVersion();
    if (version == b.seenVersion) return;
    b.seenVersion = version;
    // Game code wrote the transform: teleport. A kinematic body jumps without taking a velocity from
    // the jump (its next step measures its motion from here).
    btRigidBody& body = *b.body;
    WakeTouching(&body);
    const btTransform pose = ToBullet(WorldPose(t) * b.offset);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (b.component->kinematic_) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.activate(true);
    }
    world.updateSingleAabb(&body);
  }

  void SetKinematic(RigidBody& c, bool kinematic) {
    BodyRecord& b = BodyAt(c.slot_);
    btRigidBody& body = *b.body;
    const btVector3 zero(0, 0, 0);
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    if (!kinematic && c.velocitySet_) {
      body.setLinearVelocity(ToBullet(c.velocity_));
      body.setAngularVelocity(ToBullet(c.angularVelocity_));
    }
    c.velocitySet_ = false;
    // Frozen where it is: its next step measures motion from here.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(zero);
    body.setInterpolationAngularVelocity(zero);
    b.moveQueued = false;
    ApplySettings(b);
  }

  void SetVelocity(RigidBody& c, const glm::vec3& velocity, bool angular) {
    if (c.kinematic_) {
      // Kept for when it turns dynamic: a kinematic body's velocity is the one it moves with.
      (angular ? c.angularVelocity_ : c.velocity_) = velocity;
      c.velocitySet_ = true;
      return;
    }
    btRigidBody& body = *BodyAt(c.slot_).body;
    if (angular) {
      body.setAngularVelocity(ToBullet(velocity));
    } else {
      body.setLinearVelocity(ToBullet(velocity));
    }
    body.activate(true);
  }

  // --- Surfaces ------------------------------------------------------------------------------------

  int SurfaceFor(Transform& root) {
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      if (surfaces[i].live && surfaces[i].rootTransform == &root) return static_cast<int>(i);
    }
    const int slot = NewSlot(surfaces, freeSurfaces);
    SurfaceRecord& s = SurfaceAt(slot);
    s.live = true;
    s.root = Ref<GameObject>(&root.Owner());
    s.rootTransform = &root;
    s.members.clear();
    s.neighbours.clear();
    s.geometryDirty = s.moved = s.meshDirty = true;
    s.seenRootVersion = root.HierarchyVersion();
    return slot;
  }

  void DestroySurface(int slot) {
    SurfaceRecord& s = SurfaceAt(slot);
    RemoveSurfaceObject(s);
    s.object.reset();
    s.shape.reset();
    s.edges.reset();
    s.mesh.reset();
    s.triangleOwner.clear();
    for (int neighbour : s.neighbours) SurfaceAt(neighbour).meshDirty = true;
    s.neighbours.clear();
    s.members.clear();
    s.root.Reset();
    s.rootTransform = nullptr;
    s.live = false;
    neighboursStale = true;
    freeSurfaces.push_back(slot);
  }

  void RemoveSurfaceObject(SurfaceRecord& s) {
    if (!s.inWorld) return;
    WakeTouching(s.object.get());
    world.removeCollisionObject(s.object.get());
    s.inWorld = false;
  }

  void SyncSurfaces() {
    bool boundsChanged = std::exchange(neighboursStale, false);
    for (SurfaceRecord& s : surfaces) {
      if (!s.live) continue;
      const std::uint64_t version = s.rootTransform->HierarchyVersion();
      if (version != s.seenRootVersion) {
        s.seenRootVersion = version;
        s.moved = true;
      }
      if (!s.geometryDirty && !s.moved) continue;
      UpdateBounds(s);
      boundsChanged = true;
    }
    if (!boundsChanged) return;

    // Who touches whom; a mesh is rebuilt when it, or a neighbour it shares edges with, changed.
    std::vector<int> found;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      SurfaceRecord& s = surfaces[i];
      if (!s.live) continue;
      found.clear();
      for (std::size_t j = 0; j < surfaces.size(); ++j) {
        const SurfaceRecord& other = surfaces[j];
        if (i != j && other.live &&
            BoundsTouch(s.worldMin, s.worldMax, other.worldMin, other.worldMax, kNeighbourMargin)) {
          found.push_back(static_cast<int>(j));
        }
      }
      if (found != s.neighbours) {
        s.neighbours = found;
        s.meshDirty = true;
      }
    }
    for (SurfaceRecord& s : surfaces) {
      if (!s.live || (!s.geometryDirty && (!s.moved || s.neighbours.empty()))) continue;
      s.meshDirty = true;
      for (int neighbour : s.neighbours) SurfaceAt(neighbour).meshDirty = true;
    }
    for (SurfaceRecord& s : surfaces) {
      if (s.live && s.meshDirty) ExposeFaces(s);
    }
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      SurfaceRecord& s = surfaces[i];
      if (!s.live) continue;
      if (s.meshDirty) {
        BuildMesh(static_cast<int>(i));
      } else if (s.moved && s.inWorld) {
        // Moved alone: the mesh is the same, only its place changes.
        WakeTouching(s.object.get());
        s.object->setWorldTransform(ToBullet(s.frame));
        world.updateSingleAabb(s.object.get());
      }
      s.geometryDirty = s.moved = s.meshDirty = false;
    }
  }

  void UpdateBounds(SurfaceRecord& s) {
    s.frame = WorldPose(*s.rootTransform);
    if (s.geometryDirty) {
      s.faces.clear();
      for (int member : s.members) BoxFace::AppendBox(ColliderAt(member).corners, member, s.faces);
    }
    s.localMin = glm::vec3(std::numeric_limits<float>::max());
    s.localMax = glm::vec3(std::numeric_limits<float>::lowest());
    for (int member : s.members) {
      for (const glm::vec3& corner : ColliderAt(member).corners) {
        s.localMin = glm::min(s.localMin, corner);
        s.localMax = glm::max(s.localMax, corner);
      }
    }
    s.worldMin = glm::vec3(std::numeric_limits<float>::max());
    s.worldMax = glm::vec3(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) != 0 ? s.localMax.x : s.localMin.x,
                             (i & 2) != 0 ? s.localMax.y : s.localMin.y,
                             (i & 4) != 0 ? s.localMax.z : s.localMin.z);
      const glm::vec3 worldCorner = s.frame.position + s.frame.rotation * corner;
      s.worldMin = glm::min(s.worldMin, worldCorner);
      s.worldMax = glm::max(s.worldMax, worldCorner);
    }
  }

  /// Keeps the sides that nothing presses against: between boxes of this surface, or against boxes of
  /// a neighbour. Those sides could only be touched at their edges, where they would catch a ball.
  void ExposeFaces(SurfaceRecord& s) {
    scratchFaces.clear();
    for (int neighbour : s.neighbours) {
      const SurfaceRecord& other = SurfaceAt(neighbour);
      const FrameChange change(s.frame, other.frame);
      for (const BoxFace& face : other.faces) scratchFaces.push_back(change.Face(face));
    }
    s.exposed.clear();
    for (const BoxFace& face : s.faces) {
      auto pressed = [&face](const BoxFace& other) {
        return other.owner != face.owner && BoxFace::BackToBack(face, other, kWeldTolerance);
      };
      if (std::none_of(s.faces.begin(), s.faces.end(), pressed) &&
          std::none_of(scratchFaces.begin(), scratchFaces.end(), pressed)) {
        s.exposed.push_back(face);
      }
    }
  }

  static void AppendTriangles(const BoxFace& face, std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), face.corners.begin(), face.corners.end());
    for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(base + corner);
  }

  void BuildMesh(int slot) {
    SurfaceRecord& s = SurfaceAt(slot);
    RemoveSurfaceObject(s);
    s.shape.reset();
    s.mesh.reset();
    s.edges.reset();
    s.vertices.clear();
    s.indices.clear();
    s.triangleOwner.clear();
    for (const BoxFace& face : s.exposed) {
      AppendTriangles(face, s.vertices, s.indices);
      s.triangleOwner.insert(s.triangleOwner.end(), 2, face.owner);
    }
    if (s.indices.empty()) return;
    s.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.indices.size() / 3), s.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(s.vertices.size()), &s.vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
    s.edges = std::make_unique<btTriangleInfoMap>();
    ConfigureEdges(*s.edges);
    GenerateEdges(s);
    if (!s.object) {
      s.object = std::make_unique<btCollisionObject>();
      s.object->setUserIndex(slot);
      s.object->setUserIndex2(kSurfaceRole);
      s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(ToBullet(s.frame));
    s.object->setInterpolationWorldTransform(ToBullet(s.frame));
    world.addCollisionObject(s.object.get(), kStaticGroup, kMovingOrTrigger);
    s.inWorld = true;
  }

  /// Fills the mesh's internal-edge information, counting the neighbours' triangles along its border
  /// as if they were part of it, so that edges shared across two surfaces are as flat as edges inside one.
  void GenerateEdges(SurfaceRecord& s) {
    // Own triangles first, so that their indices (the keys of the edge map) are the same in both meshes.
    std::vector<glm::vec3> vertices = s.vertices;
    std::vector<int> indices = s.indices;
    for (int neighbour : s.neighbours) {
      const SurfaceRecord& other = SurfaceAt(neighbour);
      const FrameChange change(s.frame, other.frame);
      for (const BoxFace& face : other.exposed) {
        const BoxFace moved = change.Face(face);
        glm::vec3 low = moved.corners[0], high = moved.corners[0];
        for (const glm::vec3& corner : moved.corners) {
          low = glm::min(low, corner);
          high = glm::max(high, corner);
        }
        if (BoundsTouch(low, high, s.localMin, s.localMax, kNeighbourMargin))
          AppendTriangles(moved, vertices, indices);
      }
    }
    btTriangleIndexVertexArray combinedMesh(
        static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), &vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
    EdgeQueryMesh combined(&combinedMesh, vertices, indices);
    btTriangleInfoMap found;
    ConfigureEdges(found);
    btGenerateInternalEdgeInfo(&combined, &found);
    const int own = static_cast<int>(s.indices.size() / 3);
    for (int i = 0; i < found.size(); ++i) {
      const int key = found.getKeyAtIndex(i).getUid1();
      if (key < own) s.edges->insert(btHashInt(key), *found.getAtIndex(i));
    }
    s.shape->setTriangleInfoMap(s.edges.get());
  }

  // --- The step ------------------------------------------------------------------------------------

  /// Brings the Bullet world up to date with the objects: placements, edits, moves, settings.
  void Sync() {
    // A root destroyed while boxes of its surface live on in another tree: they find their new surface.
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      if (!surfaces[i].live || surfaces[i].root) continue;
      const std::vector<int> members = surfaces[i].members;
      for (int member : members) Replace(member);
    }
    if (std::exchange(ownershipDirty, false)) {
      for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Place place = colliders[i].place;
        if (place != Place::Free && place != Place::Pending) Rehome(static_cast<int>(i));
      }
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      const Place place = colliders[i].place;
      if (place != Place::Free && place != Place::Pending) SyncCollider(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
      const int slot = pending[i];
      if (ColliderAt(slot).place == Place::Pending && ColliderAt(slot).component != nullptr)
        PlaceCollider(slot);
    }
    pending.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (bodies[i].component != nullptr) SyncBody(static_cast<int>(i));
    }
    SyncSurfaces();
  }

  void ApplyForces(float seconds) {
    for (BodyRecord& b : bodies) {
      if (b.component == nullptr || !b.inWorld) continue;
      RigidBody& c = *b.component;
      btRigidBody& body = *b.body;
      if (c.kinematic_) {
        if (b.moveQueued) {
          b.moveQueued = false;
          b.movedThisStep = true;
          body.setWorldTransform(ToBullet(b.moveTarget * b.offset));
        }
      } else {
        const float mass = std::max(c.mass, kMinMass);
        const glm::vec3 change = (c.pendingForce_ / mass + c.pendingAcceleration_) * seconds +
                                 c.pendingImpulse_ / mass + c.pendingVelocityChange_;
        if (change != glm::vec3(0)) {
          body.setLinearVelocity(body.getLinearVelocity() + ToBullet(change));
          body.activate(true);
        }
      }
      c.pendingForce_ = c.pendingAcceleration_ = c.pendingImpulse_ = c.pendingVelocityChange_ = glm::vec3(0);
      b.stepLinear = body.getLinearVelocity();
      b.stepAngular = body.getAngularVelocity();
    }
  }

  void WriteBack() {
    for (BodyRecord& b : bodies) {
      if (b.component == nullptr || !b.inWorld) continue;
      const btRigidBody& body = *b.body;
      if (b.component->kinematic_) {
        if (!std::exchange(b.movedThisStep, false)) continue;
      } else {
        const bool active = body.isActive();
        if (!active && !b.wasActive) continue;
        b.wasActive = active;
      }
      const Pose pose = ToPose(body.getWorldTransform()) * b.offset.Inverse();
      Transform& t = b.component->GetTransform();
      t.SetPositionAndRotation(pose.position, pose.rotation);
      b.seenVersion = t.HierarchyVersion();
    }
    bodyBoundsStale = true;
  }

  glm::vec3 VelocityAt(int slot, const glm::vec3& point) const {
    const int body = colliders[static_cast<std::size_t>(slot)].body;
    if (body < 0) return glm::vec3(0);
    const BodyRecord& b = bodies[static_cast<std::size_t>(body)];
    // A kinematic body's velocity comes from its motion during the step itself.
    const bool kinematic = b.component->kinematic_;
    const btVector3 linear = kinematic ? b.body->getLinearVelocity() : b.stepLinear;
    const btVector3 angular = kinematic ? b.body->getAngularVelocity() : b.stepAngular;
    return ToGlm(linear + angular.cross(ToBullet(point) - b.body->getCenterOfMassPosition()));
  }

  void FindBegins() {
    candidates.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      for (int j = 0; j < manifold->getNumContacts(); ++j) {
        const btManifoldPoint& point = manifold->getContactPoint(j);
        const int a = ColliderOf(manifold->getBody0(), point.m_index0);
        const int b = ColliderOf(manifold->getBody1(), point.m_index1);
        if (a < 0 || b < 0 || a == b) continue;
        const int bodyA = colliders[static_cast<std::size_t>(a)].body;
        if (bodyA >= 0 && bodyA == colliders[static_cast<std::size_t>(b)].body)
          continue;  // a body and its own trigger
        const glm::vec3 normalOnA = ToGlm(point.m_normalWorldOnB);
        candidates.push_back({PairKey(a, b), point.getDistance(), std::min(a, b), std::max(a, b),
                              ToGlm((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f),
                              a < b ? normalOnA : -normalOnA});
      }
    }
    AddTriggerOverlaps();
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
      return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    nextPairs.clear();
    begins.clear();
    for (std::size_t k = 0; k < candidates.size();) {
      const Candidate& deepest = candidates[k];
      // A pair begins touching at a negative distance, and stays touching while its contact persists.
      const bool wasTouching = std::binary_search(pairs.begin(), pairs.end(), deepest.key);
      if (wasTouching || deepest.distance < 0) nextPairs.push_back(deepest.key);
      if (!wasTouching && deepest.distance < 0) {
        begins.push_back(
            {deepest.low, deepest.high, colliders[static_cast<std::size_t>(deepest.low)].generation,
             colliders[static_cast<std::size_t>(deepest.high)].generation, deepest.point, deepest.normal,
             VelocityAt(deepest.low, deepest.point) - VelocityAt(deepest.high, deepest.point)});
      }
      while (k < candidates.size() && candidates[k].key == deepest.key) ++k;
    }
    std::swap(pairs, nextPairs);
  }

  /// Adds a touching candidate for each static box a trigger overlaps, among the surfaces whose bounds
  /// its own overlap (Bullet's narrowphase skips those pairs; see NearCallback).
  void AddTriggerOverlaps() {
    const btBroadphasePairArray& overlapping = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < overlapping.size(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(overlapping[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(overlapping[i].m_pProxy1->m_clientObject);
      if (b->getUserIndex2() == kSurfaceRole) std::swap(a, b);
      if (a->getUserIndex2() != kSurfaceRole || !IsTrigger(b)) continue;
      const SurfaceRecord& s = surfaces[static_cast<std::size_t>(a->getUserIndex())];
      const int slot = b->getUserIndex();
      const ColliderRecord& trigger = colliders[static_cast<std::size_t>(slot)];
      const FrameChange change(s.frame, ToPose(b->getWorldTransform()));
      BoxCorners corners;
      glm::vec3 centre = change.Point(glm::vec3(0));
      float radius = 0;
      if (trigger.kind == ShapeKind::Box) {
        const glm::vec3 half =
            ToGlm(static_cast<const btBoxShape&>(*trigger.shape).getHalfExtentsWithMargin());
        for (std::size_t c = 0; c < 8; ++c) {
          corners[c] = change.Point({(c & 1) != 0 ? half.x : -half.x, (c & 2) != 0 ? half.y : -half.y,
                                     (c & 4) != 0 ? half.z : -half.z});
        }
      } else {
        radius = static_cast<const btSphereShape&>(*trigger.shape).getRadius();
        corners.fill(centre);
      }
      glm::vec3 low = corners[0] - radius, high = corners[0] + radius;
      for (const glm::vec3& corner : corners) {
        low = glm::min(low, corner - radius);
        high = glm::max(high, corner + radius);
      }
      for (int member : s.members) {
        const BoxCorners& box = colliders[static_cast<std::size_t>(member)].corners;
        glm::vec3 boxLow = box[0], boxHigh = box[0];
        for (const glm::vec3& corner : box) {
          boxLow = glm::min(boxLow, corner);
          boxHigh = glm::max(boxHigh, corner);
        }
        if (!BoundsTouch(low, high, boxLow, boxHigh, 0)) continue;
        const bool overlaps = trigger.kind == ShapeKind::Box ? Overlap::Boxes(corners, box)
                                                             : Overlap::SphereBox(centre, radius, box);
        if (overlaps) {
          candidates.push_back({PairKey(slot, member), -1, std::min(slot, member), std::max(slot, member),
                                ToGlm(b->getWorldTransform().getOrigin()), glm::vec3(0)});
        }
      }
    }
  }

  RigidBody* BodyComponent(int slot) const {
    const int body = colliders[static_cast<std::size_t>(slot)].body;
    return body >= 0 ? bodies[static_cast<std::size_t>(body)].component : nullptr;
  }

  void DispatchBegins() {
    // By index and by copy: hooks may add colliders (growing the records) or take them out.
    for (std::size_t i = 0; i < begins.size(); ++i) {
      const Begin begin = begins[i];
      auto bothLive = [&] {
        return Live(begin.low, begin.lowGeneration) && Live(begin.high, begin.highGeneration);
      };
      if (!bothLive()) continue;
      Collider* low = ColliderAt(begin.low).component;
      Collider* high = ColliderAt(begin.high).component;
      if (ColliderAt(begin.low).trigger || ColliderAt(begin.high).trigger) {
        low->Owner().DispatchTriggerBegin(*high);
        if (bothLive()) high->Owner().DispatchTriggerBegin(*low);
        continue;
      }
      const Collision toLow{high,        &high->Owner(), BodyComponent(begin.high),
                            begin.point, begin.normal,   begin.relativeVelocity};
      low->Owner().DispatchCollisionBegin(toLow);
      if (!bothLive()) continue;
      const Collision toHigh{low,         &low->Owner(), BodyComponent(begin.low),
                             begin.point, -begin.normal, -begin.relativeVelocity};
      high->Owner().DispatchCollisionBegin(toHigh);
    }
    begins.clear();
  }

  void RefreshBodyBounds() {
    if (!std::exchange(bodyBoundsStale, false)) return;
    for (BodyRecord& b : bodies) {
      if (b.component != nullptr && b.inWorld) world.updateSingleAabb(b.body.get());
    }
  }

  /// Keeps the nearest hit that is not the caster's and not a trigger (unless asked).
  struct RayFilter final : btCollisionWorld::RayResultCallback {
    RayFilter(const State& owner, const GameObject* casterObject, int body, bool triggers)
        : state(owner), caster(casterObject), casterBody(body), hitTriggers(triggers) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
      const int hit = state.ColliderOf(result.m_collisionObject, index);
      if (hit < 0 || result.m_hitFraction >= m_closestHitFraction || Skips(hit)) return m_closestHitFraction;
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
      slot = hit;
      normal = normalInWorldSpace
                   ? result.m_hitNormalLocal
                   : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      return m_closestHitFraction;
    }

    bool Skips(int hit) const {
      const ColliderRecord& r = state.colliders[static_cast<std::size_t>(hit)];
      if (r.trigger && !hitTriggers) return true;
      if (caster == nullptr) return false;
      if (casterBody >= 0 && r.body == casterBody) return true;
      const Transform& t = r.component->GetTransform();
      return &t.Owner() == caster || t.IsChildOf(caster->GetTransform());
    }

    const State& state;
    const GameObject* caster;
    int casterBody;
    bool hitTriggers;
    int slot = -1;
    btVector3 normal{0, 0, 0};
  };
};

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : state_(std::make_unique<State>(*this)) {
  // Take in what was enabled before the world existed.
  for (RigidBody* body : engine.FindComponents<RigidBody>()) {
    if (body->IsActiveAndEnabled() && body->slot_ < 0) {
      body->world_ = this;
      AddBody(*body);
    }
  }
  for (Collider* collider : engine.FindComponents<Collider>()) {
    if (collider->IsActiveAndEnabled() && collider->slot_ < 0) {
      collider->world_ = this;
      AddCollider(*collider);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (the engine unloads its scenes first, so normally none) forget it.
  for (ColliderRecord& r : state_->colliders) {
    if (r.component == nullptr) continue;
    r.component->slot_ = -1;
    r.component->world_ = nullptr;
  }
  for (BodyRecord& b : state_->bodies) {
    if (b.component == nullptr) continue;
    b.component->slot_ = -1;
    b.component->world_ = nullptr;
  }
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(state_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  state_->world.setGravity(ToBullet(gravity));
  for (BodyRecord& b : state_->bodies) {
    if (b.component != nullptr && b.component->useGravity && !b.component->kinematic_) {
      b.body->setGravity(ToBullet(gravity));
      b.body->activate(true);
    }
  }
}

void PhysicsWorld::PhysicsStep(float seconds) {
  State& s = *state_;
  s.Sync();
  s.ApplyForces(seconds);
  s.world.stepSimulation(seconds, 0);
  s.WriteBack();
  s.FindBegins();
  s.DispatchBegins();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, const GameObject* caster, bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return false;
  State& s = *state_;
  s.Sync();
  s.RefreshBodyBounds();
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const glm::vec3 to = origin + direction / length * distance;
  State::RayFilter filter(s, caster, caster != nullptr ? s.BodyOf(caster->GetTransform()) : -1, hitTriggers);
  filter.m_collisionFilterGroup = kDynamicGroup;
  filter.m_collisionFilterMask = hitTriggers ? kAllGroups : kAllGroups & ~kTriggerGroup;
  s.world.rayTest(ToBullet(origin), ToBullet(to), filter);
  if (filter.slot < 0) return false;
  if (hit != nullptr) {
    hit->distance = filter.m_closestHitFraction * distance;
    hit->point = origin + (to - origin) * filter.m_closestHitFraction;
    hit->normal = glm::normalize(ToGlm(filter.normal));
    hit->collider = s.ColliderAt(filter.slot).component;
  }
  return true;
}

void PhysicsWorld::AddCollider(Collider& collider) { state_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { state_->RemoveCollider(collider); }
void PhysicsWorld::AddBody(RigidBody& body) { state_->AddBody(body); }
void PhysicsWorld::RemoveBody(RigidBody& body) { state_->RemoveBody(body); }

glm::vec3 PhysicsWorld::BodyVelocity(const RigidBody& body, bool angular) const {
  const btRigidBody& b = *state_->bodies[static_cast<std::size_t>(body.slot_)].body;
  return ToGlm(angular ? b.getAngularVelocity() : b.getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(RigidBody& body, const glm::vec3& velocity, bool angular) {
  state_->SetVelocity(body, velocity, angular);
}

void PhysicsWorld::SetBodyKinematic(RigidBody& body, bool kinematic) {
  state_->SetKinematic(body, kinematic);
}

void PhysicsWorld::MoveBody(RigidBody& body, const glm::vec3& position, const glm::quat& rotation) {
  BodyRecord& b = state_->BodyAt(body.slot_);
  b.moveQueued = true;
  b.moveTarget = {position, rotation};
}

}  // namespace platform
