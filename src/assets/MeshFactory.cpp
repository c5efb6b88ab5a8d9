#include "assets/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

namespace rollway {
namespace {

platform::MeshRef MakeBox() {
  // Each face is a grid, not two triangles: the world bend moves vertices, and a long floor slab
  // drawn from its corners alone would bend as one straight piece.
  constexpr int kSegments = 8;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      const glm::vec3 u = axes[(axis + 1) % 3];
      const glm::vec3 v = glm::cross(n, u);
      const auto base = static_cast<std::uint32_t>(positions.size());
      for (int j = 0; j <= kSegments; ++j) {
        for (int i = 0; i <= kSegments; ++i) {
          const glm::vec2 c(static_cast<float>(i) / kSegments * 2 - 1,
                            static_cast<float>(j) / kSegments * 2 - 1);
          positions.push_back(0.5f * (n + c.x * u + c.y * v));
          normals.push_back(n);
          uvs.push_back({(c.x + 1) / 2, (c.y + 1) / 2});
        }
      }
      for (int j = 0; j < kSegments; ++j) {
        for (int i = 0; i < kSegments; ++i) {
          const auto corner = base + static_cast<std::uint32_t>(j * (kSegments + 1) + i);
          const std::uint32_t right = corner + 1;
          const std::uint32_t up = corner + kSegments + 1;
          indices.insert(indices.end(), {corner, right, up + 1, corner, up + 1, up});
        }
      }
    }
  }
  return platform::Mesh::Create("Box", positions, normals, uvs, indices);
}

platform::MeshRef MakeSphere() {
  // Fine enough that the outline stays round where the ball is drawn large (the menu on a phone,
  // the shop's centred ball) and a glossy highlight does not show the facets.
  constexpr int kRings = 16;
  constexpr int kSegments = 28;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float theta = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      positions.push_back(0.5f * n);
      normals.push_back(n);
      uvs.push_back({static_cast<float>(segment) / kSegments, static_cast<float>(ring) / kRings});
    }
  }
  for (int ring = 0; ring < kRings; ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const auto a = static_cast<std::uint32_t>(ring * (kSegments + 1) + segment);
      const auto b = a + kSegments + 1;
      // Counter-clockwise round the outward normal, as every mesh winds its front faces.
      indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return platform::Mesh::Create("Sphere", positions, normals, uvs, indices);
}

platform::MeshRef MakeQuad() {
  return platform::Mesh::Create(
      "Quad", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
      {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 2, 1, 0, 3, 2});
}

platform::MeshRef MakeGem() {
  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  const glm::vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
  const glm::vec3 ring[4] = {{0.35f, 0, 0}, {0, 0, 0.35f}, {-0.35f, 0, 0}, {0, 0, -0.35f}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3& a = ring[i];
    const glm::vec3& b = ring[(i + 1) % 4];
    for (const glm::vec3& tip : {top, bottom}) {
      const auto base = static_cast<std::uint32_t>(positions.size());
      positions.insert(positions.end(), {tip, a, b});
      if (tip == top) {
        indices.insert(indices.end(), {base, base + 2, base + 1});
      } else {
        indices.insert(indices.end(), {base, base + 1, base + 2});
      }
    }
  }
  // No normals given: the mesh works out flat ones per face from the unshared vertices.
  return platform::Mesh::Create("Gem", positions, {}, {}, indices);
}

/// Flat-shaded faces, each wound counter-clockwise round the outward normal it is given, whatever
/// order its corners come in.
class FaceBuilder {
 public:
  void Face(std::vector<glm::vec3> corners, const glm::vec3& outward) {
    const glm::vec3 turn = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::dot(turn, outward) < 0) std::reverse(corners.begin(), corners.end());
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const glm::vec3 normal = glm::normalize(outward);
    for (const glm::vec3& corner : corners) {
      positions_.push_back(corner);
      normals_.push_back(normal);
      // Planar texture coordinates across the face's widest two axes.
      const glm::vec3 a = glm::abs(normal);
      uvs_.push_back(a.x > a.y && a.x > a.z ? glm::vec2(corner.z, corner.y) + 0.5f
                     : a.y > a.z            ? glm::vec2(corner.x, corner.z) + 0.5f
                                            : glm::vec2(corner.x, corner.y) + 0.5f);
    }
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
      indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
  platform::MeshRef Build(std::string name) {
    return platform::Mesh::Create(std::move(name), positions_, normals_, uvs_, indices_);
  }

 private:
  std::vector<glm::vec3> positions_, normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::uint32_t> indices_;
};

platform::MeshRef MakeArch() {
  constexpr int kArcSegments = 12;
  constexpr float kThickness = 0.1f;
  // The band's centre line: up the left pillar, over the half-ring, down the right one.
  const float radius = 0.5f - kThickness / 2;
  std::vector<glm::vec2> line = {{-radius, -0.5f}};
  for (int i = 0; i <= kArcSegments; ++i) {
    const float angle = std::numbers::pi_v<float> * (1 - static_cast<float>(i) / kArcSegments);
    line.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  line.push_back({radius, -0.5f});
  // The arch's bottom sits at −0.5 and its crown at 0.5: the half-ring's centre is at 0.
  FaceBuilder faces;
  auto outwardAt = [&](std::size_t i) {
    const glm::vec2 along = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
    return glm::normalize(glm::vec2(-along.y, along.x));  // left of the way up and over: outward
  };
  auto edge = [&](std::size_t i, float side) {
    glm::vec2 offset = outwardAt(i) * (kThickness / 2) * side;
    if (i == 0 || i + 1 == line.size()) offset = {offset.x, 0};  // the feet stand flat
    return line[i] + offset;
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 o0 = edge(i, 1), o1 = edge(i + 1, 1), i0 = edge(i, -1), i1 = edge(i + 1, -1);
    const glm::vec2 out = glm::normalize(outwardAt(i) + outwardAt(i + 1));
    for (float z : {-0.5f, 0.5f}) {
      faces.Face({{o0, z}, {o1, z}, {i1, z}, {i0, z}}, {0, 0, z});
    }
    faces.Face({{o0, -0.5f}, {o1, -0.5f}, {o1, 0.5f}, {o0, 0.5f}}, glm::vec3(out, 0));
    faces.Face({{i0, -0.5f}, {i1, -0.5f}, {i1, 0.5f}, {i0, 0.5f}}, glm::vec3(-out, 0));
  }
  for (std::size_t i : {std::size_t{0}, line.size() - 1}) {
    const glm::vec2 a = edge(i, 1), b = edge(i, -1);
    faces.Face({{a, -0.5f}, {b, -0.5f}, {b, 0.5f}, {a, 0.5f}}, {0, -1, 0});
  }
  return faces.Build("Arch");
}

platform::MeshRef MakeTower() {
  constexpr float kBody = 0.5f;       // half width at the foot
  constexpr float kShoulder = 0.42f;  // half width under the ledge
  constexpr float kLedge = 0.48f;
  constexpr float kLedgeBottom = 0.3f, kLedgeTop = 0.34f, kTip = 0.5f;
  FaceBuilder faces;
  const glm::vec2 sides[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const glm::vec2 side : sides) {
    const glm::vec2 across(-side.y, side.x);
    auto at = [&](float half, float y, float along) {
      const glm::vec2 p = side * half + across * (half * along);
      return glm::vec3(p.x, y, p.y);
    };
    const glm::vec3 out(side.x, 0, side.y);
    // The body, narrowing upward (its normal tips up a little).
    const glm::vec3 bodyOut =
        glm::normalize(out + glm::vec3(0, (kBody - kShoulder) / (kLedgeBottom + 0.5f), 0));
    faces.Face({at(kBody, -0.5f, -1), at(kBody, -0.5f, 1), at(kShoulder, kLedgeBottom, 1),
                at(kShoulder, kLedgeBottom, -1)},
               bodyOut);
    // The ledge: its underside, its face, its top.
    faces.Face({at(kShoulder, kLedgeBottom, -1), at(kShoulder, kLedgeBottom, 1), at(kLedge, kLedgeBottom, 1),
                at(kLedge, kLedgeBottom, -1)},
               {0, -1, 0});
    faces.Face({at(kLedge, kLedgeBottom, -1), at(kLedge, kLedgeBottom, 1), at(kLedge, kLedgeTop, 1),
                at(kLedge, kLedgeTop, -1)},
               out);
    // The roof rises from the ledge's top to the tip.
    const glm::vec3 roofOut = glm::normalize(out * (kTip - kLedgeTop) + glm::vec3(0, kLedge, 0));
    faces.Face({at(kLedge, kLedgeTop, -1), at(kLedge, kLedgeTop, 1), glm::vec3(0, kTip, 0)}, roofOut);
  }
  faces.Face({{-kBody, -0.5f, -kBody}, {kBody, -0.5f, -kBody}, {kBody, -0.5f, kBody}, {-kBody, -0.5f, kBody}},
             {0, -1, 0});
  return faces.Build("Tower");
}

platform::MeshRef MakeRing() {
  // A flat band in the x-z plane facing up, from radius 0.4 to 0.5, both sides drawn (the magnet
  // ring tilts with the bend and is seen from above and below).
  constexpr int kSegments = 24;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  for (const float side : {1.0f, -1.0f}) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (int i = 0; i <= kSegments; ++i) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      const glm::vec3 direction(std::cos(angle), 0, std::sin(angle));
      positions.insert(positions.end(), {direction * 0.4f, direction * 0.5f});
      normals.insert(normals.end(), {glm::vec3(0, side, 0), glm::vec3(0, side, 0)});
      const float u = static_cast<float>(i) / kSegments;
      uvs.insert(uvs.end(), {glm::vec2(u, 0), glm::vec2(u, 1)});
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
      const std::uint32_t inner = base + 2 * i, outer = inner + 1, nextInner = inner + 2,
                          nextOuter = inner + 3;
      for (std::array<std::uint32_t, 3> t :
           {std::array{inner, outer, nextOuter}, std::array{inner, nextOuter, nextInner}}) {
        // Wound so that (b − a) × (c − a) points along the side's normal.
        const glm::vec3 n = glm::cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
        if (n.y * side < 0) std::swap(t[1], t[2]);
        indices.insert(indices.end(), t.begin(), t.end());
      }
    }
  }
  return platform::Mesh::Create("Ring", positions, normals, uvs, indices);
}

}  // namespace

const platform::MeshRef& MeshFactory::Ring() {
  static const platform::MeshRef mesh = MakeRing();
  return mesh;
}

const platform::MeshRef& MeshFactory::Arch() {
  static const platform::MeshRef mesh = MakeArch();
  return mesh;
}
const platform::MeshRef& MeshFactory::Tower() {
  static const platform::MeshRef mesh = MakeTower();
  return mesh;
}

const platform::MeshRef& MeshFactory::Box() {
  static const platform::MeshRef mesh = MakeBox();
  return mesh;
}
const platform::MeshRef& MeshFactory::Sphere() {
  static const platform::MeshRef mesh = MakeSphere();
  return mesh;
}
const platform::MeshRef& MeshFactory::Quad() {
  static const platform::MeshRef mesh = MakeQuad();
  return mesh;
}
const platform::MeshRef& MeshFactory::Gem() {
  static const platform::MeshRef mesh = MakeGem();
  return mesh;
}

}  // namespace rollway
