#include "platform/physics/bullet/SegmentTriangleDistance.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace platform::detail {
namespace {

using glm::dvec3;

double Squared(const dvec3& v) { return glm::dot(v, v); }

/// The closest point of the triangle to `p`, found by which of its corner, edge or face regions `p`
/// lies in.
dvec3 ClosestOnTriangle(const dvec3& p, const dvec3& a, const dvec3& b, const dvec3& c) {
  const dvec3 ab = b - a, ac = c - a, ap = p - a;
  const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const dvec3 bp = p - b;
  const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const dvec3 cp = p - c;
  const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double denominator = 1 / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

/// The squared distance between the segments p1-q1 and p2-q2, either of which may be a point.
double SegmentSegmentSquared(const dvec3& p1, const dvec3& q1, const dvec3& p2, const dvec3& q2) {
  const dvec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const double a = Squared(d1), e = Squared(d2), f = glm::dot(d2, r);
  constexpr double kTiny = 1e-18;
  double s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return Squared(r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = glm::dot(d1, d2);
      const double denominator = a * e - b * b;
      // Parallel segments: any s will do, the clamping of t below finds the distance.
      s = denominator > kTiny * a * e ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return Squared((p1 + d1 * s) - (p2 + d2 * t));
}

}  // namespace

double SegmentTriangleDistance(const dvec3& p0, const dvec3& p1, const dvec3& a, const dvec3& b,
                               const dvec3& c, double enough) {
  const dvec3 normal = glm::cross(b - a, c - a);
  const double area2 = Squared(normal);  // four times the area, squared
  const double longest2 = std::max({Squared(b - a), Squared(c - b), Squared(a - c)});
  const auto toEdges = [&] {
    return std::min({SegmentSegmentSquared(p0, p1, a, b), SegmentSegmentSquared(p0, p1, b, c),
                     SegmentSegmentSquared(p0, p1, c, a)});
  };
  if (!(area2 > 1e-12 * longest2 * longest2)) {
    // A sliver lies within its height of its longest edge.
    const double height = longest2 > 0 ? std::sqrt(area2 / longest2) : 0;
    return std::max(0.0, std::sqrt(toEdges()) - height);
  }
  // The plane first: a segment wholly far enough on one side of it is done with (a ball rolling on a
  // floor, the slab's underside beneath it).
  const double s0 = glm::dot(p0 - a, normal), s1 = glm::dot(p1 - a, normal);
  const double nearer2 = std::min(s0 * s0, s1 * s1);
  if ((s0 > 0) == (s1 > 0) && nearer2 >= enough * enough * area2) return std::sqrt(nearer2 / area2);
  // A segment through the triangle is at distance zero.
  if (((s0 <= 0) != (s1 <= 0) || s0 == 0 || s1 == 0) && s0 != s1) {
    const dvec3 x = p0 + (p1 - p0) * (s0 / (s0 - s1));
    if (glm::dot(glm::cross(b - a, x - a), normal) >= 0 && glm::dot(glm::cross(c - b, x - b), normal) >= 0 &&
        glm::dot(glm::cross(a - c, x - c), normal) >= 0) {
      return 0;
    }
  }
  // Otherwise the closest approach is from one of the segment's ends, or to one of the edges.
  return std::sqrt(std::min({toEdges(), Squared(ClosestOnTriangle(p0, a, b, c) - p0),
                             Squared(ClosestOnTriangle(p1, a, b, c) - p1)}));
}

}  // namespace platform::detail
