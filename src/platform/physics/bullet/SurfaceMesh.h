#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/BoxFace.h"

namespace platform::detail {

/// The triangle mesh of a merged static surface, in the surface's frame, with its bounding-volume tree
/// and internal-edge information. It is never changed once built, so every surface of the same
/// geometry (the copies of one piece) can place the same one: Bullet puts one shape at many transforms.
struct SurfaceMesh {
  SurfaceMesh() = default;
  SurfaceMesh(const SurfaceMesh&) = delete;
  SurfaceMesh& operator=(const SurfaceMesh&) = delete;

  /// The sides of the member boxes that nothing presses against; a face's owner is its box's index
  /// among the surface's members.
  std::vector<BoxFace> exposed;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<int> triangleMember;  // the member index of each triangle
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // null when no side is exposed
  std::unique_ptr<btTriangleInfoMap> edges;
};

}  // namespace platform::detail
