#pragma once

#include <memory>
#include <vector>

#include "platform/core/ChangedTransforms.h"
#include "platform/physics/BoxFace.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/SurfaceMeshCache.h"
#include "platform/physics/bullet/WorldRecords.h"

namespace platform {
class Transform;
}

namespace platform::detail {

/// The merged static surfaces: the static boxes under one root as one triangle mesh with internal-edge
/// information, extended across to the neighbouring surfaces so that seams between pieces are flat.
class StaticSurfaces {
 public:
  StaticSurfaces(WorldRecords& records, BulletWorld& bullet) : records_(records), bullet_(bullet) {}

  /// The live surface of `root`, or a new one.
  int SurfaceFor(Transform& root);
  /// Takes the surface out of the world and frees its record; its neighbours rebuild at the next sync.
  void Destroy(int slot);
  /// Marks the surface's boxes as changed: its mesh is rebuilt at the next sync.
  void GeometryChanged(SurfaceRecord& s) {
    s.geometryDirty = true;
    geometryChanged_ = true;
  }
  /// Rebuilds the meshes whose boxes, root or neighbours changed, and moves those that only moved.
  void Sync();
  /// The world moved by `-offset` since the last sync: the surfaces whose roots moved with it move
  /// along, with their meshes and neighbours as they were.
  void Shift(const glm::vec3& offset);

 private:
  void RemoveObject(SurfaceRecord& s);
  void UpdateBounds(SurfaceRecord& s);
  /// Keeps the sides that nothing presses against: between boxes of this surface, or (when asked)
  /// against boxes of a neighbour. Those sides could only be touched at their edges, where they would
  /// catch a ball.
  std::vector<BoxFace> ExposeFaces(const SurfaceRecord& s, bool withNeighbours);
  /// Decides the sides the surface keeps and, where it touches no neighbour, takes its mesh from the
  /// cache (building it there the first time).
  void ChooseMesh(SurfaceRecord& s);
  /// The mesh of a surface that touches a neighbour, from the cache or built there, once the sides
  /// of every surface are known.
  std::shared_ptr<const SurfaceMesh> MeshWithNeighbours(const SurfaceRecord& s);
  /// Whether a corner of a neighbour comes within the weld tolerance of one of the surface's: only then
  /// can the neighbour press on one of its sides or share an edge with it.
  bool TouchesNeighbour(const SurfaceRecord& s) const;
  /// Builds the mesh of the sides `s.exposed`, its internal-edge information counting the neighbours'
  /// triangles along its border when asked.
  std::shared_ptr<const SurfaceMesh> BuildMesh(const SurfaceRecord& s, bool withNeighbours);
  /// Fills the mesh's internal-edge information, counting the neighbours' triangles along its border
  /// (when asked) as if they were part of it, so that edges shared across two surfaces are as flat as
  /// edges inside one.
  void GenerateEdges(const SurfaceRecord& s, bool withNeighbours, SurfaceMesh& built);
  /// Which collider each triangle of the placed mesh comes from.
  void OwnTriangles(SurfaceRecord& s) const;
  void PlaceMesh(int slot, std::shared_ptr<const SurfaceMesh> mesh);

  WorldRecords& records_;
  BulletWorld& bullet_;
  bool neighboursStale_ = false;
  bool geometryChanged_ = false;  // some surface's boxes changed since the last sync
  // Watches the root of every live surface (from `SurfaceFor` to `Destroy`): a sync looks only at the
  // surfaces whose root moved since the last one, and most steps none did.
  ChangedTransforms movedRoots_;
  std::vector<BoxFace> scratchFaces_;
  std::vector<int> byStart_;                // the live surfaces, by where their bounds begin along z
  std::vector<std::vector<int>> touching_;  // each surface's neighbours as last found
  SurfaceMeshCache cache_;
  SurfaceMeshCache::Key key_;  // the key being looked up, kept for its memory
};

}  // namespace platform::detail
