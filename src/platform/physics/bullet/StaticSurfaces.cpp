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
  s.geometryDirty = s.moved = s.meshDirty = true;
  s.seenRootVersion = root.HierarchyVersion();
  return slot;
}

void StaticSurfaces::Destroy(int slot) {
  SurfaceRecord& s = records_.SurfaceAt(slot);
  RemoveObject(s);
  s.object.reset();
  s.shape.reset();
  s.edges.reset();
  s.mesh.reset();
  s.triangleOwner.clear();
  for (int neighbour : s.neighbours) records_.SurfaceAt(neighbour).meshDirty = true;
  s.neighbours.clear();
  s.members.clear();
  s.root.Reset();
  s.rootTransform = nullptr;
  s.live = false;
  neighboursStale_ = true;
  records_.freeSurfaces.push_back(slot);
}

void StaticSurfaces::RemoveObject(SurfaceRecord& s) {
  if (!s.inWorld) return;
  bullet_.WakeTouching(s.object.get());
  bullet_.world.removeCollisionObject(s.object.get());
  s.inWorld = false;
}

void StaticSurfaces::Sync() {
  std::vector<SurfaceRecord>& surfaces = records_.surfaces;
  bool boundsChanged = std::exchange(neighboursStale_, false);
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
    for (int neighbour : s.neighbours) records_.SurfaceAt(neighbour).meshDirty = true;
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
      bullet_.WakeTouching(s.object.get());
      s.object->setWorldTransform(ToBullet(s.frame));
      bullet_.world.updateSingleAabb(s.object.get());
    }
    s.geometryDirty = s.moved = s.meshDirty = false;
  }
}

void StaticSurfaces::UpdateBounds(SurfaceRecord& s) {
  s.frame = WorldPose(*s.rootTransform);
  if (s.geometryDirty) {
    s.faces.clear();
    for (int member : s.members) BoxFace::AppendBox(records_.ColliderAt(member).corners, member, s.faces);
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

void StaticSurfaces::ExposeFaces(SurfaceRecord& s) {
  scratchFaces_.clear();
  for (int neighbour : s.neighbours) {
    const SurfaceRecord& other = records_.SurfaceAt(neighbour);
    const FrameChange change(s.frame, other.frame);
    for (const BoxFace& face : other.faces) scratchFaces_.push_back(change.Face(face));
  }
  s.exposed.clear();
  for (const BoxFace& face : s.faces) {
    auto pressed = [&face](const BoxFace& other) {
      return other.owner != face.owner && BoxFace::BackToBack(face, other, kWeldTolerance);
    };
    if (std::none_of(s.faces.begin(), s.faces.end(), pressed) &&
        std::none_of(scratchFaces_.begin(), scratchFaces_.end(), pressed)) {
      s.exposed.push_back(face);
    }
  }
}

void StaticSurfaces::BuildMesh(int slot) {
  SurfaceRecord& s = records_.SurfaceAt(slot);
  RemoveObject(s);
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
  bullet_.world.addCollisionObject(s.object.get(), kStaticGroup, kMovingOrTrigger);
  s.inWorld = true;
}

void StaticSurfaces::GenerateEdges(SurfaceRecord& s) {
  // Own triangles first, so that their indices (the keys of the edge map) are the same in both meshes.
  std::vector<glm::vec3> vertices = s.vertices;
  std::vector<int> indices = s.indices;
  for (int neighbour : s.neighbours) {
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

}  // namespace platform::detail
