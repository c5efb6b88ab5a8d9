#pragma once

#include <glm/vec3.hpp>

namespace platform::detail {

/// A lower bound of the distance between the segment from `p0` to `p1` and the triangle `a`, `b`, `c`,
/// in double precision: the distance itself, but where the segment lies wholly on one side of the
/// triangle's plane at `enough` or more from it (then that distance from the plane), or where the
/// triangle has no area to speak of (then its edges' distance less its height).
double SegmentTriangleDistance(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& a,
                               const glm::dvec3& b, const glm::dvec3& c, double enough);

}  // namespace platform::detail
