#pragma once

#include <vector>

#include "platform/physics/BoxFace.h"
#include "platform/physics/bullet/BulletWorld.h"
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
  /// Rebuilds the meshes whose boxes, root or neighbours changed, and moves those that only moved.
  void Sync();

 private:
  void RemoveObject(SurfaceRecord& s);
  void UpdateBounds(SurfaceRecord& s);
  /// Keeps the sides that nothing presses against: between boxes of this surface, or against boxes of
  /// a neighbour. Those sides could only be touched at their edges, where they would catch a ball.
  void ExposeFaces(SurfaceRecord& s);
  void BuildMesh(int slot);
  /// Fills the mesh's internal-edge information, counting the neighbours' triangles along its border
  /// as if they were part of it, so that edges shared across two surfaces are as flat as edges inside one.
  void GenerateEdges(SurfaceRecord& s);

  WorldRecords& records_;
  BulletWorld& bullet_;
  bool neighboursStale_ = false;
  std::vector<BoxFace> scratchFaces_;
};

}  // namespace platform::detail
