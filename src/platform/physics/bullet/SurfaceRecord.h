#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxFace.h"
#include "platform/physics/bullet/Pose.h"
#include "platform/physics/bullet/SurfaceMesh.h"

namespace platform::detail {

/// The static boxes of one parent object, merged into one triangle mesh in its frame.
struct SurfaceRecord {
  bool live = false;
  Ref<GameObject> root;                      // the boxes' parent (or the box itself, if it has none)
  const Transform* rootTransform = nullptr;  // its transform: the mesh's frame
  std::vector<int> members;
  bool geometryDirty = true;  // a member was added, removed or changed
  bool moved = true;          // the root moved
  bool meshDirty = true;      // the mesh must be rebuilt (its own geometry or a neighbour's changed)
  std::uint64_t seenRootVersion = 0;
  Pose frame;
  std::vector<BoxFace> faces;         // every side of every member (a face's owner: the member's index)
  std::vector<BoxFace> exposed;       // the sides not pressed against another box
  std::vector<glm::vec3> corners;     // the members' corners in member order: its geometry
  std::vector<glm::vec3> cornersByX;  // the same, sorted along x, to find a neighbour's near them
  // Each member's bounds in the surface's frame, worked out with `corners` whenever the geometry
  // changes: a trigger's overlap test rejects most boxes by them.
  std::vector<glm::vec3> memberLows, memberHighs;
  glm::vec3 localMin{0}, localMax{0}, worldMin{0}, worldMax{0};
  std::vector<int> neighbours;
  /// The mesh placed, shared with the surfaces of the same geometry unless it touches a neighbour.
  std::shared_ptr<const SurfaceMesh> mesh;
  std::shared_ptr<const SurfaceMesh> nextMesh;  // chosen for the rebuild under way; null: build one
  std::vector<int> triangleOwner;               // collider slot of each triangle, -1 once that collider left
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
};

}  // namespace platform::detail
