#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace platform::detail {

/// A box as its eight corners: bit 0 of a corner's index selects the box's +x side, bit 1 its +y side,
/// bit 2 its +z side. Any affine image of a box (rotated, scaled, even sheared) is one.
using BoxCorners = std::array<glm::vec3, 8>;

/// Exact volume tests for triggers against static boxes; used by `PhysicsWorld`, not part of the
/// engine's interface.
struct Overlap {
  /// Whether two boxes share any point (separating-axis test).
  static bool Boxes(const BoxCorners& a, const BoxCorners& b);
  /// Whether a sphere and a box share any point (exact for boxes whose edges meet at right angles).
  static bool SphereBox(const glm::vec3& centre, float radius, const BoxCorners& box);
};

}  // namespace platform::detail
