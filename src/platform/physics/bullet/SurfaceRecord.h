#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxFace.h"
#include "platform/physics/bullet/Pose.h"

namespace platform::detail {

/// The static boxes under one root, merged into one triangle mesh.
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

}  // namespace platform::detail
