#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace platform::testing {
namespace {

MeshRef MakeUnitBox() {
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
          uvs.push_back((c + 1.0f) / 2.0f);
        }
      }
      for (int j = 0; j < kSegments; ++j) {
        for (int i = 0; i < kSegments; ++i) {
          const auto corner = base + static_cast<std::uint32_t>(j * (kSegments + 1) + i);
          const std::uint32_t up = corner + kSegments + 1;
          indices.insert(indices.end(), {corner, corner + 1, up + 1, corner, up + 1, up});
        }
      }
    }
  }
  return Mesh::Create("UnitBox", positions, normals, uvs, indices);
}

template <class F>
void ForEachPixel(const Image& image, const Rect& area, F&& visit) {
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
  const int x1 = std::min(image.width, static_cast<int>(std::ceil(area.x + area.width)));
  const int y1 = std::min(image.height, static_cast<int>(std::ceil(area.y + area.height)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) visit(x, y, image.Pixel(x, y));
  }
}

}  // namespace

const MeshRef& UnitBox() {
  static const MeshRef mesh = MakeUnitBox();
  return mesh;
}

int CountPixels(const Image& image, const Rect& area, const std::function<bool(glm::u8vec4)>& match) {
  int count = 0;
  ForEachPixel(image, area, [&](int, int, glm::u8vec4 p) { count += match(p) ? 1 : 0; });
  return count;
}

glm::vec2 Centroid(const Image& image, const Rect& area, const std::function<bool(glm::u8vec4)>& match) {
  glm::dvec2 sum(0);
  int count = 0;
  ForEachPixel(image, area, [&](int x, int y, glm::u8vec4 p) {
    if (!match(p)) return;
    sum += glm::dvec2(x + 0.5, y + 0.5);
    ++count;
  });
  return count == 0 ? glm::vec2(-1, -1) : glm::vec2(sum / static_cast<double>(count));
}

}  // namespace platform::testing
