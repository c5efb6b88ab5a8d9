#include "RenderFixture.h"

#include <algorithm>
#include <cmath>

#include "assets/MeshFactory.h"

namespace platform::testing {

const MeshRef& RenderTest::UnitBox() { return rollway::MeshFactory::Box(); }

namespace {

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
