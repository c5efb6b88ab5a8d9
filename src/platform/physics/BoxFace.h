#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <vector>

namespace platform::detail {

/// One side of a box collider as a quad, in the frame of the static surface the box is merged into.
/// Used by `PhysicsWorld` to build its merged meshes; not part of the engine's interface.
struct BoxFace {
  /// Counter-clockwise seen from outside, so `(c1 - c0) × (c2 - c0)` points out of the box.
  std::array<glm::vec3, 4> corners;
  glm::vec3 normal{0};
  glm::vec3 centre{0};
  /// The record of the collider the face comes from.
  int owner = -1;

  /// Appends the six sides of a box given by its eight corners, where bit 0 of a corner's index selects
  /// the box's +x side, bit 1 its +y side and bit 2 its +z side. The sides face outward whatever the
  /// handedness of the transform that produced the corners; degenerate sides are left out.
  static void AppendBox(const std::array<glm::vec3, 8>& corners, int owner, std::vector<BoxFace>& faces);

  /// True when the two quads have the same corners (within `tolerance`) and face opposite ways: two
  /// boxes pressed together there, so neither side can be touched.
  static bool BackToBack(const BoxFace& a, const BoxFace& b, float tolerance);
};

}  // namespace platform::detail
