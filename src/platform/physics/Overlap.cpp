/*
 * Tests boxes and spheres for shared volume, working from corner points alone, so no separate
 * rotation or scale is needed. Both tests derive a box's three edges from its corners, and mere
 * touching counts as overlap.
 */
#include "platform/physics/Overlap.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace platform::detail {
namespace {

// Indices 1, 2 and 4 each differ from corner 0 in a single bit, so each difference is one edge.
std::array<glm::vec3, 3> Edges(const BoxCorners& box) {
  return {box[1] - box[0], box[2] - box[0], box[4] - box[0]};
}

// The axis need not be unit length, since both boxes' projections stretch by the same factor.
bool SeparatedAlong(const glm::vec3& axis, const BoxCorners& a, const BoxCorners& b) {
  float minA = std::numeric_limits<float>::max(), maxA = std::numeric_limits<float>::lowest();
  float minB = minA, maxB = maxA;
  for (std::size_t i = 0; i < 8; ++i) {
    const float pa = glm::dot(axis, a[i]);
    const float pb = glm::dot(axis, b[i]);
    minA = std::min(minA, pa);
    maxA = std::max(maxA, pa);
    minB = std::min(minB, pb);
    maxB = std::max(maxB, pb);
  }
  return maxA < minB || maxB < minA;
}

}  // namespace

bool Overlap::Boxes(const BoxCorners& a, const BoxCorners& b) {
  const auto ea = Edges(a);
  const auto eb = Edges(b);
  // The faces of either box, then every pair of edge directions: for two convex solids, one of these
  // separates them if anything does.
  std::array<glm::vec3, 15> axes = {glm::cross(ea[1], ea[2]), glm::cross(ea[2], ea[0]),
                                    glm::cross(ea[0], ea[1]), glm::cross(eb[1], eb[2]),
                                    glm::cross(eb[2], eb[0]), glm::cross(eb[0], eb[1])};
  for (std::size_t i = 0; i < 3; ++i) {
    // The first six slots hold face axes; i = 2, j = 1 fills slot 13.
    for (std::size_t j = 0; j < 3; ++j) axes[6 + 3 * i + j] = glm::cross(ea[i], eb[j]);
  }
  for (const glm::vec3& axis : axes) {
    // Parallel edges give no axis; the face axes cover that case.
    if (glm::dot(axis, axis) > 1e-12f && SeparatedAlong(axis, a, b)) return false;
  }
  return true;
}

bool Overlap::SphereBox(const glm::vec3& centre, float radius, const BoxCorners& box) {
  const auto e = Edges(box);
  const glm::mat3 basis(e[0], e[1], e[2]);
  // The determinant is the box's signed volume; near zero, the inverse used below would blow up.
  if (std::fabs(glm::determinant(basis)) < 1e-12f) {
    // A flat box: test against its bounds.
    glm::vec3 low = box[0], high = box[0];
    for (const glm::vec3& corner : box) {
      low = glm::min(low, corner);
      high = glm::max(high, corner);
    }
    const glm::vec3 nearest = glm::clamp(centre, low, high);
    return glm::dot(centre - nearest, centre - nearest) <= radius * radius;
  }
  // Expresses the centre in fractions of each edge, where the box spans 0 to 1. With an edge from
  // x = 0 to x = 2 and a centre at x = 3, 1.5 clamps to 1, so the nearest point has x = 2.
  const glm::vec3 local = glm::clamp(glm::inverse(basis) * (centre - box[0]), glm::vec3(0), glm::vec3(1));
  const glm::vec3 nearest = box[0] + basis * local;
  return glm::dot(centre - nearest, centre - nearest) <= radius * radius;
}

}  // namespace platform::detail
