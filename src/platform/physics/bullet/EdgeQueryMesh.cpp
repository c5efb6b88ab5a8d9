/*
 * Answers Bullet's triangle queries on a mesh from a precomputed table of which triangles share an
 * edge. The constructor finds each triangle's bounds, welds vertices that nearly coincide, and
 * builds the table from the welded edges. Queries that ask for each triangle's own bounds, in
 * triangle order, are then answered by lookup; others fall back to a scan of all bounds.
 */
#include "platform/physics/bullet/EdgeQueryMesh.h"

#include <algorithm>
#include <array>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

#include "platform/physics/bullet/Bounds.h"
#include "platform/physics/bullet/Conversions.h"
#include "platform/physics/bullet/InternalEdges.h"

namespace platform::detail {

// The last base argument stops Bullet from building its bounding volume tree, which the overridden
// query does without.
EdgeQueryMesh::EdgeQueryMesh(btStridingMeshInterface* mesh, const std::vector<glm::vec3>& vertices,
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
      // Ordering the two corners makes an edge equal whichever way a triangle winds round it:
      // corners 9 and 4 of triangle 2 give {4, 9, 2}.
      edges.push_back({std::min(a, b), std::max(a, b), static_cast<int>(t)});
    }
  }
  std::sort(edges.begin(), edges.end());
  std::vector<std::pair<int, int>> pairs;
  // Pairs up all triangles in a run, in both directions, so an edge shared by three triangles
  // gives six entries.
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size() && edges[j][0] == edges[i][0] && edges[j][1] == edges[i][1];
         ++j) {
      pairs.emplace_back(edges[i][2], edges[j][2]);
      pairs.emplace_back(edges[j][2], edges[i][2]);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  // Triangles sharing more than one edge would otherwise be reported to each other more than once.
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  // Counts per triangle, shifted by one, become offsets when summed. Pairs (0,1), (1,0), (1,2),
  // (2,1) count as 0, 1, 2, 1 and sum to 0, 1, 3, 4, so triangle 1's neighbours are entries 1 and
  // 2.
  start_.assign(count + 1, 0);
  for (const auto& [t, u] : pairs) ++start_[static_cast<std::size_t>(t) + 1];
  for (std::size_t t = 0; t < count; ++t) start_[t + 1] += start_[t];
  for (const auto& [t, u] : pairs) neighbours_.push_back(u);
}

void EdgeQueryMesh::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const {
  const std::size_t t = next_;
  // The bounds must match exactly, so the caller has to compute them from the same vertices. A
  // match moves next_ on despite the const, so the answer depends on the queries before it; after
  // the last triangle, every query takes the scan.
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

// Sorted along the axis the mesh is longest on, so that few vertices fall within the tolerance on that
// axis.
std::vector<int> EdgeQueryMesh::WeldCorners() const {
  // Starting from inverted bounds lets the first vertex set both ends.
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
  // Each vertex not yet claimed stands for itself and claims the later ones near it. Distance is
  // measured to that representative, so welds do not chain: at 0, 0.8 and 1.6 tolerances along a
  // line, the second joins the first and the third stands alone.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int a = order[i];
    if (corner[static_cast<std::size_t>(a)] >= 0) continue;
    corner[static_cast<std::size_t>(a)] = a;
    // Stopping here misses nothing, as two points are at least as far apart as their gap along one
    // axis.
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

// Hands over the original vertices, not the welded ones. The corners live on the stack, so the
// callback must not keep the pointer.
void EdgeQueryMesh::Report(btTriangleCallback* callback, int triangle) const {
  btVector3 corners[3];
  for (std::size_t k = 0; k < 3; ++k) {
    corners[k] =
        ToBullet(vertices_[static_cast<std::size_t>(indices_[3 * static_cast<std::size_t>(triangle) + k])]);
  }
  callback->processTriangle(corners, 0, triangle);
}

}  // namespace platform::detail
