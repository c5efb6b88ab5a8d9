#include "assets/MeshFactory.h"

#include <cmath>
#include <numbers>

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
  constexpr int kRings = 12;
  constexpr int kSegments = 20;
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

}  // namespace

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
