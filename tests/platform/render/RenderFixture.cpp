/*
 * Supplies the shared box mesh and the pixel measurements of the render tests. The box is one
 * gridded face turned six ways; CountPixels and Centroid both walk an area through ForEachPixel,
 * which clips it to the picture, and differ only in what they gather from the matching pixels.
 */
#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <vector>

namespace platform::testing {
namespace {

MeshRef MakeUnitBox() {
  // One face, the +z one, as an n × n grid (the bend moves vertices, so a face of two triangles
  // would bend as one flat piece), turned onto each of the six sides.
  constexpr int n = 8;
  // In this order the +z face goes to +z, −z, +x, −x, −y and +y. These are rotations, not
  // mirrorings, so the triangles keep facing outwards.
  const glm::mat3 turns[6] = {glm::mat3(1),
                              glm::mat3(glm::rotate(glm::mat4(1), glm::pi<float>(), {0, 1, 0})),
                              glm::mat3(glm::rotate(glm::mat4(1), glm::half_pi<float>(), {0, 1, 0})),
                              glm::mat3(glm::rotate(glm::mat4(1), -glm::half_pi<float>(), {0, 1, 0})),
                              glm::mat3(glm::rotate(glm::mat4(1), glm::half_pi<float>(), {1, 0, 0})),
                              glm::mat3(glm::rotate(glm::mat4(1), -glm::half_pi<float>(), {1, 0, 0}))};
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  for (const glm::mat3& turn : turns) {
    // Faces share no vertices, as each corner needs the normal of its own face. Each adds 9 × 9 =
    // 81, so the second face starts at 81.
    const auto first = static_cast<std::uint32_t>(positions.size());
    for (int row = 0; row <= n; ++row) {
      for (int column = 0; column <= n; ++column) {
        const glm::vec2 uv(static_cast<float>(column) / n, static_cast<float>(row) / n);
        positions.push_back(turn * glm::vec3(uv - 0.5f, 0.5f));
        normals.push_back(turn * glm::vec3(0, 0, 1));
        uvs.push_back(uv);
      }
    }
    for (std::uint32_t row = 0; row < n; ++row) {
      for (std::uint32_t column = 0; column < n; ++column) {
        // A row has n + 1 = 9 vertices, so the one above is 9 further on. In the first face, row 1
        // and column 2 give 11, and the triangles 11, 12, 21 and 11, 21, 20, counter-clockwise
        // from outside.
        const std::uint32_t at = first + row * (n + 1) + column;
        indices.insert(indices.end(), {at, at + 1, at + n + 2, at, at + n + 2, at + n + 1});
      }
    }
  }
  return Mesh::Create("UnitBox", positions, normals, uvs, indices);
}

template <class F>
void ForEachPixel(const Image& image, const Rect& area, F&& visit) {
  // Pixels the area only partly covers are included: x = 10.2 with a width of 3 visits 10 to 13.
  // The clamps keep Pixel within the picture, and an area wholly outside visits nothing.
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
  // Made on the first call and then shared, so all boxes refer to one mesh and can be drawn
  // together.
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
    // Positions are pixel centres: a lone match at (3, 4) gives (3.5, 4.5).
    sum += glm::dvec2(x + 0.5, y + 0.5);
    ++count;
  });
  return count == 0 ? glm::vec2(-1, -1) : glm::vec2(sum / static_cast<double>(count));
}

}  // namespace platform::testing
