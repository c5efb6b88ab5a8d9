#include "platform/physics/bullet/StaticSurfaces.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <glm/common.hpp>
#include <limits>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/physics/bullet/Bounds.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/EdgeQueryMesh.h"
#include "platform/physics/bullet/FrameChange.h"
#include "platform/physics/bullet/InternalEdges.h"

namespace platform::detail {
namespace {

// Surfaces whose bounds come this close are neighbours, whose shared edges each must know.
constexpr float kNeighbourMargin = 0.01f;
const std::vector<int> kNoNeighbours;

// A face brings four vertices of its own, shared with no other face, and gives two triangles split
// along corners 0 and 2. The second face appended to an empty list starts at 4 and gives 4, 5, 6
// and 4, 6, 7.
void AppendTriangles(const BoxFace& face, std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), face.corners.begin(), face.corners.end());
  for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(base + corner);
}

}  // namespace

int StaticSurfaces::SurfaceFor(Transform& root) {
  std::vector<SurfaceRecord>& surfaces = records_.surfaces;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    if (surfaces[i].live && surfaces[i].rootTransform == &root) return static_cast<int>(i);
  }
  const int slot = WorldRecords::NewSlot(surfaces, records_.freeSurfaces);
  SurfaceRecord& s = records_.SurfaceAt(slot);
  s.live = true;
  s.root = Ref<GameObject>(&root.Owner());
  s.rootTransform = &root;
  s.members.clear();
  s.neighbours.clear();
  // With all three flags set, the next `Sync` takes this surface through bounds, mesh and placing,
  // whatever a reused slot held before.
  s.geometryDirty = s.moved = s.meshDirty = true;
  s.seenRootVersion = root.HierarchyVersion();
  geometryChanged_ = true;
  movedRoots_.Watch(root);
  return slot;
}

void StaticSurfaces::Destroy(int slot) {
  SurfaceRecord& s = records_.SurfaceAt(slot);
  // Out of the world first, then the object, then the mesh: the object points at the mesh's shape
  // without owning it.
  RemoveObject(s);
  s.object.reset();
  s.mesh.reset();
  s.nextMesh.reset();
  s.triangleOwner.clear();
  // Neighbours may have dropped sides or smoothed edges on account of this surface. They are
  // marked before the list is cleared, and `neighboursStale_` makes the next `Sync` go on even if
  // nothing else changed.
  for (int neighbour : s.neighbours) records_.SurfaceAt(neighbour).meshDirty = true;
  s.neighbours.clear();
  s.members.clear();
  // A root already gone took its watch with it.
  if (s.root) movedRoots_.Unwatch(s.root->GetTransform());
  s.root.Reset();
  s.rootTransform = nullptr;
  s.live = false;
  neighboursStale_ = true;
  records_.freeSurfaces.push_back(slot);
}

void StaticSurfaces::RemoveObject(SurfaceRecord& s) {
  if (!s.inWorld) return;
  // Woken while still in the world, since Bullet drops the contact pairs with the object, and a
  // sleeping body could otherwise stay hanging where its floor was.
  bullet_.WakeTouching(s.object.get());
  bullet_.world.removeCollisionObject(s.object.get());
  s.inWorld = false;
}

void StaticSurfaces::Sync() {
  std::vector<SurfaceRecord>& surfaces = records_.surfaces;
  bool boundsChanged = std::exchange(neighboursStale_, false);
  // Only a surface whose root moved (listed, as its version changed) or whose boxes changed has new
  // bounds; each surface's bounds are its own, so the order they are found in does not matter.
  bool anyMoved = false;
  for (const Transform* root : movedRoots_.Take()) {
    if (root == nullptr) continue;
    for (SurfaceRecord& s : surfaces) {
      if (!s.live || s.rootTransform != root) continue;
      const std::uint64_t version = root->HierarchyVersion();
      if (version != s.seenRootVersion) {
        s.seenRootVersion = version;
        s.moved = anyMoved = true;
      }
    }
  }
  const bool anyGeometry = std::exchange(geometryChanged_, false);
  if (!anyMoved && !anyGeometry && !boundsChanged) return;
  for (SurfaceRecord& s : surfaces) {
    if (!s.live || !(s.moved || (anyGeometry && s.geometryDirty))) continue;
    UpdateBounds(s);
    boundsChanged = true;
  }
  if (!boundsChanged) return;

  // Who touches whom; a mesh is rebuilt when it, or a neighbour it shares edges with, changed. The
  // surfaces are swept in the order their bounds begin along z, so that each meets only those whose
  // spans along z reach its own (a path's pieces lie one after another: a few, however many there are).
  byStart_.clear();
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    if (surfaces[i].live) byStart_.push_back(static_cast<int>(i));
  }
  std::sort(byStart_.begin(), byStart_.end(), [&surfaces](int a, int b) {
    return surfaces[static_cast<std::size_t>(a)].worldMin.z <
           surfaces[static_cast<std::size_t>(b)].worldMin.z;
  });
  touching_.resize(surfaces.size());
  for (std::vector<int>& list : touching_) list.clear();
  for (std::size_t a = 0; a < byStart_.size(); ++a) {
    const int i = byStart_[a];
    const SurfaceRecord& s = records_.SurfaceAt(i);
    for (std::size_t b = a + 1; b < byStart_.size(); ++b) {
      const int j = byStart_[b];
      const SurfaceRecord& other = records_.SurfaceAt(j);
      if (other.worldMin.z > s.worldMax.z + kNeighbourMargin) break;
      if (BoundsTouch(s.worldMin, s.worldMax, other.worldMin, other.worldMax, kNeighbourMargin)) {
        touching_[static_cast<std::size_t>(i)].push_back(j);
        touching_[static_cast<std::size_t>(j)].push_back(i);
      }
    }
  }
  for (int i : byStart_) {
    SurfaceRecord& s = records_.SurfaceAt(i);
    std::vector<int>& found = touching_[static_cast<std::size_t>(i)];
    std::sort(found.begin(), found.end());  // in slot order, as the meshes' keys take them
    if (found != s.neighbours) {
      s.neighbours = found;
      s.meshDirty = true;
    }
  }
  for (SurfaceRecord& s : surfaces) {
    if (!s.live || (!s.geometryDirty && (!s.moved || s.neighbours.empty()))) continue;
    s.meshDirty = true;
    for (int neighbour : s.neighbours) records_.SurfaceAt(neighbour).meshDirty = true;
  }
  // Which sides each rebuilt mesh keeps, for all of them before any is built: a mesh's edges take in
  // the sides its neighbours keep.
  for (SurfaceRecord& s : surfaces) {
    if (s.live && s.meshDirty) ChooseMesh(s);
  }
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    SurfaceRecord& s = surfaces[i];
    if (!s.live) continue;
    if (s.meshDirty) {
      // Placed anew even when the mesh is the one it had: what touches it starts its contacts afresh,
      // as with a mesh built anew.
      PlaceMesh(static_cast<int>(i), s.nextMesh ? std::move(s.nextMesh) : MeshWithNeighbours(s));
    } else if (s.moved && s.inWorld) {
      // Moved alone: the mesh is the same, only its place changes.
      bullet_.WakeTouching(s.object.get());
      s.object->setWorldTransform(ToBullet(s.frame));
      bullet_.world.updateSingleAabb(s.object.get());
    }
    s.nextMesh.reset();
    s.geometryDirty = s.moved = s.meshDirty = false;
  }
}

void StaticSurfaces::Shift(const glm::vec3& offset) {
  for (SurfaceRecord& s : records_.surfaces) {
    if (!s.live || s.rootTransform == nullptr) continue;
    const std::uint64_t version = s.rootTransform->HierarchyVersion();
    if (version == s.seenRootVersion) continue;  // not part of what moved
    s.seenRootVersion = version;
    s.frame.position -= offset;
    s.worldMin -= offset;
    s.worldMax -= offset;
    if (s.inWorld) bullet_.Translate(*s.object, ToBullet(-offset));
  }
}

void StaticSurfaces::UpdateBounds(SurfaceRecord& s) {
  s.frame = WorldPose(*s.rootTransform);
  if (s.geometryDirty) {
    s.faces.clear();
    s.corners.clear();
    for (std::size_t i = 0; i < s.members.size(); ++i) {
      const auto& corners = records_.ColliderAt(s.members[i]).corners;
      BoxFace::AppendBox(corners, static_cast<int>(i), s.faces);
      s.corners.insert(s.corners.end(), corners.begin(), corners.end());
    }
    s.memberLows.clear();
    s.memberHighs.clear();
    for (std::size_t i = 0; i < s.corners.size(); i += 8) {
      glm::vec3 low = s.corners[i], high = s.corners[i];
      for (std::size_t k = i + 1; k < i + 8; ++k) {
        low = glm::min(low, s.corners[k]);
        high = glm::max(high, s.corners[k]);
      }
      s.memberLows.push_back(low);
      s.memberHighs.push_back(high);
    }
    s.cornersByX = s.corners;
    std::sort(s.cornersByX.begin(), s.cornersByX.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
  }
  s.localMin = glm::vec3(std::numeric_limits<float>::max());
  s.localMax = glm::vec3(std::numeric_limits<float>::lowest());
  for (int member : s.members) {
    for (const glm::vec3& corner : records_.ColliderAt(member).corners) {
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

std::vector<BoxFace> StaticSurfaces::ExposeFaces(const SurfaceRecord& s, bool withNeighbours) {
  scratchFaces_.clear();
  // Takes all the neighbours' sides, not just those they expose, so the order of surfaces doesn't
  // matter. Were only exposed sides compared, the first surface to drop its side would leave the
  // opposite one standing.
  for (int neighbour : withNeighbours ? s.neighbours : kNoNeighbours) {
    const SurfaceRecord& other = records_.SurfaceAt(neighbour);
    const FrameChange change(s.frame, other.frame);
    for (const BoxFace& face : other.faces) scratchFaces_.push_back(change.Face(face));
  }
  std::vector<BoxFace> exposed;
  for (const BoxFace& face : s.faces) {
    // Faces moved by `FrameChange` carry the owner -1, which no member has, so a neighbour's side
    // always counts as another box's.
    auto pressed = [&face](const BoxFace& other) {
      return other.owner != face.owner && BoxFace::BackToBack(face, other, kWeldTolerance);
    };
    if (std::none_of(s.faces.begin(), s.faces.end(), pressed) &&
        std::none_of(scratchFaces_.begin(), scratchFaces_.end(), pressed)) {
      exposed.push_back(face);
    }
  }
  return exposed;
}

std::shared_ptr<const SurfaceMesh> StaticSurfaces::BuildMesh(const SurfaceRecord& s, bool withNeighbours) {
  auto built = std::make_shared<SurfaceMesh>();
  built->exposed = s.exposed;
  for (const BoxFace& face : built->exposed) {
    AppendTriangles(face, built->vertices, built->indices);
    built->triangleMember.insert(built->triangleMember.end(), 2, face.owner);
  }
  // With every side hidden there is no shape, and `PlaceMesh` then leaves the surface out of the
  // world.
  if (built->indices.empty()) return built;
  // Bullet keeps pointers into `vertices` and `indices` instead of copying them, so neither may
  // grow or be replaced after this.
  built->mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(built->indices.size() / 3), built->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(built->vertices.size()), &built->vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
  built->shape = std::make_unique<btBvhTriangleMeshShape>(built->mesh.get(), true);
  built->edges = std::make_unique<btTriangleInfoMap>();
  ConfigureEdges(*built->edges);
  GenerateEdges(s, withNeighbours, *built);
  return built;
}

void StaticSurfaces::ChooseMesh(SurfaceRecord& s) {
  if (TouchesNeighbour(s)) {
    // Its mesh depends on where it stands: found or built once every exposed side is known.
    s.exposed = ExposeFaces(s, true);
    s.nextMesh.reset();
    return;
  }
  // The third number of this first entry, 0 here and 1 in `MeshWithNeighbours`, keeps the two
  // kinds of key apart. Two boxes give (16, 0, 0) and then their 16 corners; the place in the
  // world is no part of it.
  key_.assign(1, glm::vec3(static_cast<float>(s.corners.size()), 0, 0));
  key_.insert(key_.end(), s.corners.begin(), s.corners.end());
  s.nextMesh = cache_.Find(key_);
  if (!s.nextMesh) {
    s.exposed = ExposeFaces(s, false);
    s.nextMesh = BuildMesh(s, false);
    cache_.Insert(key_, s.nextMesh);
  }
  // Needed after a cache hit too, when `ExposeFaces` did not run: neighbours read it for their own
  // meshes.
  s.exposed = s.nextMesh->exposed;
}

std::shared_ptr<const SurfaceMesh> StaticSurfaces::MeshWithNeighbours(const SurfaceRecord& s) {
  // Everything the mesh is made of: its own sides, and its neighbours' in its frame. Pieces placed
  // alike (edge to edge at the same offsets) meet the same mesh again.
  key_.assign(1, glm::vec3(static_cast<float>(s.corners.size()), static_cast<float>(s.neighbours.size()), 1));
  key_.insert(key_.end(), s.corners.begin(), s.corners.end());
  for (const BoxFace& face : s.exposed) {
    key_.emplace_back(static_cast<float>(face.owner), 0, 0);
    key_.insert(key_.end(), face.corners.begin(), face.corners.end());
  }
  for (int neighbour : s.neighbours) {
    const SurfaceRecord& other = records_.SurfaceAt(neighbour);
    const FrameChange change(s.frame, other.frame);
    key_.emplace_back(static_cast<float>(other.exposed.size()), 0, 2);
    for (const BoxFace& face : other.exposed) {
      for (const glm::vec3& corner : face.corners) key_.push_back(change.Point(corner));
    }
  }
  if (auto found = cache_.Find(key_)) return found;
  auto built = BuildMesh(s, true);
  cache_.Insert(key_, built);
  return built;
}

bool StaticSurfaces::TouchesNeighbour(const SurfaceRecord& s) const {
  // Sides pressed together and edges shared across surfaces both need corners within the weld
  // tolerance of each other; twice that leaves no doubt.
  constexpr float kNear = 2 * kWeldTolerance;
  const glm::vec3 low = s.localMin - kNear, high = s.localMax + kNear;
  for (int neighbour : s.neighbours) {
    const SurfaceRecord& other = records_.SurfaceAt(neighbour);
    const FrameChange change(s.frame, other.frame);
    for (const glm::vec3& corner : other.corners) {
      const glm::vec3 p = change.Point(corner);
      if (!BoundsTouch(p, p, low, high, 0)) continue;
      // For a corner at x = 5 the search starts at 4.998 and stops past 5.002, as anything further
      // off along x alone is already too far. The full distance is then measured for those few.
      auto from = std::lower_bound(s.cornersByX.begin(), s.cornersByX.end(), p.x - kNear,
                                   [](const glm::vec3& c, float x) { return c.x < x; });
      for (; from != s.cornersByX.end() && from->x <= p.x + kNear; ++from) {
        if (glm::distance(*from, p) <= kNear) return true;
      }
    }
  }
  return false;
}

// Translates the shared mesh's member places into this surface's collider slots: with members 7
// and 12, places 0, 0, 1, 1 become 7, 7, 12, 12.
void StaticSurfaces::OwnTriangles(SurfaceRecord& s) const {
  s.triangleOwner.clear();
  for (int member : s.mesh->triangleMember)
    s.triangleOwner.push_back(s.members[static_cast<std::size_t>(member)]);
}

void StaticSurfaces::PlaceMesh(int slot, std::shared_ptr<const SurfaceMesh> mesh) {
  SurfaceRecord& s = records_.SurfaceAt(slot);
  // The object leaves the world before its mesh is replaced, which may free the shape it points
  // at.
  RemoveObject(s);
  s.mesh = std::move(mesh);
  OwnTriangles(s);
  if (!s.mesh->shape) return;
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    // These two indices lead from a Bullet contact back to the surface's record, and the callback
    // flag below has Bullet report new contacts to `SmoothSurfaceContact`.
    s.object->setUserIndex(slot);
    s.object->setUserIndex2(kSurfaceRole);
    s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  }
  // Bullet only reads a shape placed in its world, so one mesh serves every surface that shares it.
  s.object->setCollisionShape(const_cast<btBvhTriangleMeshShape*>(s.mesh->shape.get()));
  s.object->setWorldTransform(ToBullet(s.frame));
  s.object->setInterpolationWorldTransform(ToBullet(s.frame));
  // Added last, since Bullet works out the object's bounds from its shape and transform on adding.
  bullet_.world.addCollisionObject(s.object.get(), kStaticGroup, MaskOf(kStaticGroup));
  s.inWorld = true;
}

void StaticSurfaces::GenerateEdges(const SurfaceRecord& s, bool withNeighbours, SurfaceMesh& built) {
  // Own triangles first, so that their indices (the keys of the edge map) are the same in both meshes.
  std::vector<glm::vec3> vertices = built.vertices;
  std::vector<int> indices = built.indices;
  for (int neighbour : withNeighbours ? s.neighbours : kNoNeighbours) {
    const SurfaceRecord& other = records_.SurfaceAt(neighbour);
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
  // `vertices` is not empty, as `BuildMesh` returns early without triangles. This mesh and the map
  // found on it last only for this call; what is kept is copied into `built.edges`.
  btTriangleIndexVertexArray combinedMesh(
      static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), &vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
  EdgeQueryMesh combined(&combinedMesh, vertices, indices);
  btTriangleInfoMap found;
  ConfigureEdges(found);
  btGenerateInternalEdgeInfo(&combined, &found);
  const int own = static_cast<int>(built.indices.size() / 3);
  for (int i = 0; i < found.size(); ++i) {
    // Bullet makes the key from part and triangle, and with a single part it is the triangle's
    // index. With 12 own triangles, keys 0 to 11 are kept and those from 12 up, the neighbours',
    // are dropped.
    const int key = found.getKeyAtIndex(i).getUid1();
    if (key < own) built.edges->insert(btHashInt(key), *found.getAtIndex(i));
  }
  // `btAdjustInternalEdgeContacts` finds the map through the shape, so the two must live equally
  // long; `built` owns both.
  built.shape->setTriangleInfoMap(built.edges.get());
}

}  // namespace platform::detail
