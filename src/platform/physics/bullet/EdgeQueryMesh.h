#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace platform::detail {

/// A mesh that only serves Bullet's internal-edge generator, which asks it, for each of its triangles in
/// turn, for the triangles near that one. It answers with the triangles that share an edge with it
/// (found once by welding corners) instead of building a BVH and offering every triangle whose bounds
/// overlap: the generator has nothing to do with the others, and the answer is the same. A question
/// it does not recognise gets every triangle whose bounds overlap.
class EdgeQueryMesh final : public btBvhTriangleMeshShape {
 public:
  /// `mesh` indexes `vertices` by `indices`; all three must outlive this.
  EdgeQueryMesh(btStridingMeshInterface* mesh, const std::vector<glm::vec3>& vertices,
                const std::vector<int>& indices);

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;

 private:
  // The id of each vertex's corner: vertices within the weld tolerance of each other share one.
  std::vector<int> WeldCorners() const;
  void Report(btTriangleCallback* callback, int triangle) const;

  const std::vector<glm::vec3>& vertices_;
  const std::vector<int>& indices_;
  std::vector<glm::vec3> lows_, highs_;
  std::vector<int> start_, neighbours_;
  mutable std::size_t next_ = 0;
};

}  // namespace platform::detail
