/*
 * Turns the corners of a box into outward-facing quads and recognises two quads pressed against
 * each other. `BackToBack` compares the centres and unit normals that `AppendBox` stores in each
 * face.
 */
#include "platform/physics/BoxFace.h"

#include <glm/geometric.hpp>

namespace platform::detail {

void BoxFace::AppendBox(const std::array<glm::vec3, 8>& corners, int owner, std::vector<BoxFace>& faces) {
  // Each side as a cycle of corner indices: -x, +x, -y, +y, -z, +z.
  static constexpr int kSides[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  glm::vec3 boxCentre(0);
  for (const glm::vec3& corner : corners) boxCentre += corner;
  boxCentre /= 8.0f;

  for (const auto& side : kSides) {
    BoxFace face;
    face.owner = owner;
    for (int i = 0; i < 4; ++i)
      face.corners[static_cast<std::size_t>(i)] = corners[static_cast<std::size_t>(side[i])];
    const glm::vec3 cross = glm::cross(face.corners[1] - face.corners[0], face.corners[2] - face.corners[0]);
    const float length = glm::length(cross);
    // A side squeezed to a line or point has no direction, and dividing by its length would spoil
    // the normal.
    if (length < 1e-8f) continue;
    face.centre = (face.corners[0] + face.corners[1] + face.corners[2] + face.corners[3]) * 0.25f;
    face.normal = cross / length;
    // In an unmirrored box the -x side {0, 2, 6, 4} first gives a normal along +x, into the box.
    // Swapping corners 1 and 3 reverses the winding and keeps the cycle.
    if (glm::dot(face.normal, face.centre - boxCentre) < 0) {
      std::swap(face.corners[1], face.corners[3]);
      face.normal = -face.normal;
    }
    faces.push_back(face);
  }
}

bool BoxFace::BackToBack(const BoxFace& a, const BoxFace& b, float tolerance) {
  const float tolerance2 = tolerance * tolerance;
  auto near = [tolerance2](const glm::vec3& p, const glm::vec3& q) {
    const glm::vec3 d = p - q;
    return glm::dot(d, d) <= tolerance2;
  };
  // A dot product of -0.999 allows about 2.6 degrees away from exactly opposite.
  if (!near(a.centre, b.centre) || glm::dot(a.normal, b.normal) > -0.999f) return false;
  // Corners are matched in any order, because facing quads wind opposite ways.
  for (const glm::vec3& corner : a.corners) {
    bool found = false;
    for (const glm::vec3& other : b.corners) found = found || near(corner, other);
    if (!found) return false;
  }
  return true;
}

}  // namespace platform::detail
