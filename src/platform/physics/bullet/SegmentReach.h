#pragma once

#include <glm/vec3.hpp>

namespace platform::detail {

/// Whether some point of the segment from `p0` to `p1` lies within `reach` of the triangle `a`, `b`,
/// `c` (exact, in double precision; a triangle without area counts as its edges).
bool SegmentWithinReachOfTriangle(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& a,
                                  const glm::dvec3& b, const glm::dvec3& c, double reach);

}  // namespace platform::detail
