#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>

namespace platform {
namespace {

constexpr int kCornerSegments = 6;

}  // namespace

void UiBatch::Clear() {
  vertices_.clear();
  // Keep each draw's slot array but drop the textures, so no texture is held past its last frame.
  for (Draw& draw : draws_) draw.textures.fill(nullptr);
  draws_.clear();
}

float UiBatch::SlotFor(const TextureRef& texture) {
  const bool coverage = texture && texture->PixelFormat() == Texture::Format::Coverage8;
  const int first = coverage ? 0 : kCoverageSlots;
  const int capacity = coverage ? kCoverageSlots : kTextureSlots - kCoverageSlots;
  if (!draws_.empty()) {
    Draw& draw = draws_.back();
    int& count = coverage ? draw.coverageCount : draw.colorCount;
    for (int i = first; i < first + count; ++i) {
      if (draw.textures[static_cast<std::size_t>(i)] == texture) return static_cast<float>(i);
    }
    if (count < capacity) {
      draw.textures[static_cast<std::size_t>(first + count)] = texture;
      return static_cast<float>(first + count++);
    }
  }
  Draw& draw = draws_.emplace_back();
  draw.first = vertices_.size();
  draw.textures[static_cast<std::size_t>(first)] = texture;
  (coverage ? draw.coverageCount : draw.colorCount) = 1;
  return static_cast<float>(first);
}

void UiBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  draws_.back().count += 3;
}

void UiBatch::Quad(const Rect& rect, const TextureRef& texture, const glm::vec4& c, glm::vec2 uvMin,
                   glm::vec2 uvMax) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const float slot = SlotFor(texture);
  const glm::vec2 min = rect.Min();
  const glm::vec2 max = rect.Max();
  const Vertex a{min.x, min.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a, slot};
  const Vertex b{max.x, min.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a, slot};
  const Vertex d{min.x, max.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a, slot};
  const Vertex e{max.x, max.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a, slot};
  Triangle(a, b, e);
  Triangle(a, e, d);
}

void UiBatch::RoundedRect(const Rect& rect, float radius, const TextureRef& texture, const glm::vec4& c) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  if (r < 0.5f) {
    Quad(rect, texture, c);
    return;
  }
  const float slot = SlotFor(texture);
  auto vertex = [&](glm::vec2 p) {
    const glm::vec2 uv = (p - rect.Min()) / rect.Size();
    return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, slot};
  };
  // The outline is convex, so a fan from the centre covers it: each corner an arc of
  // kCornerSegments steps round its own centre, clockwise from the top-left.
  const glm::vec2 centres[4] = {{rect.x + rect.width - r, rect.y + r},
                                {rect.x + rect.width - r, rect.y + rect.height - r},
                                {rect.x + r, rect.y + rect.height - r},
                                {rect.x + r, rect.y + r}};
  const Vertex centre = vertex(rect.Center());
  Vertex first{};
  Vertex previous{};
  bool started = false;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kCornerSegments; ++step) {
      // Screen y points down, so angle 0 is right and a quarter turn is down.
      const float angle = (static_cast<float>(corner) - 1 + static_cast<float>(step) / kCornerSegments) *
                          std::numbers::pi_v<float> / 2;
      const Vertex current = vertex(centres[corner] + r * glm::vec2(std::cos(angle), std::sin(angle)));
      if (started) {
        Triangle(centre, previous, current);
      } else {
        first = current;
        started = true;
      }
      previous = current;
    }
  }
  Triangle(centre, previous, first);
}

void UiBatch::Filled(const Rect& rect, const TextureRef& texture, const glm::vec4& c, float amount,
                     FillMethod method) {
  if (!(amount > 0) || rect.width <= 0 || rect.height <= 0) return;
  amount = std::min(amount, 1.0f);
  if (method == FillMethod::Horizontal) {
    Quad({rect.x, rect.y, rect.width * amount, rect.height}, texture, c, {0, 0}, {amount, 1});
    return;
  }
  if (method == FillMethod::Vertical) {
    Quad({rect.x, rect.y + rect.height * (1 - amount), rect.width, rect.height * amount}, texture, c,
         {0, 1 - amount}, {1, 1});
    return;
  }
  // Clockwise from the top: a fan from the centre through the top centre, the corners the sweep
  // passes and the point where it ends, all on the rectangle's edge (which stays straight).
  const float slot = SlotFor(texture);
  auto vertex = [&](glm::vec2 uv) {
    const glm::vec2 p = rect.Min() + uv * rect.Size();
    return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, slot};
  };
  const float end = amount * 2 * std::numbers::pi_v<float>;
  // The point of the edge in the direction `angle` (0 up, growing clockwise), in the unit square.
  auto edge = [](float angle) {
    const glm::vec2 direction(std::sin(angle), -std::cos(angle));
    const float reach = 0.5f / std::max(std::fabs(direction.x), std::fabs(direction.y));
    return glm::vec2(0.5f) + direction * reach;
  };
  const float quarter = std::numbers::pi_v<float> / 2;
  const Vertex centre = vertex({0.5f, 0.5f});
  Vertex previous = vertex({0.5f, 0});
  // The sweep runs in the picture's own (uv) square, whose corners sit at 45°, 135°, 225° and 315°.
  for (int corner = 0; corner < 4; ++corner) {
    const float angle = quarter / 2 + quarter * static_cast<float>(corner);
    if (angle >= end) break;
    const Vertex current = vertex(edge(angle));
    Triangle(centre, previous, current);
    previous = current;
  }
  Triangle(centre, previous, vertex(edge(end)));
}

void UiBatch::Glyphs(const Font::Layout& layout, glm::vec2 origin, glm::vec2 scale, const glm::vec4& c) {
  Glyphs(layout, origin, scale, c, c);
}

void UiBatch::Glyphs(const Font::Layout& layout, glm::vec2 origin, glm::vec2 scale, const glm::vec4& top,
                     const glm::vec4& bottom) {
  if (layout.atlas == nullptr || layout.glyphs.empty()) return;
  // Unscaled text keeps the atlas's whole-pixel placement sharp.
  if (scale == glm::vec2(1, 1)) origin = glm::round(origin);
  const float slot = SlotFor(layout.atlas->texture);
  // The shade is linear in y, so each corner's colour gives every pixel between them exactly.
  const float lineTop = layout.bounds.y;
  const float lineHeight = std::max(layout.bounds.height, 1.0f);
  auto shadeAt = [&](float y) {
    return glm::mix(top, bottom, std::clamp((y - lineTop) / lineHeight, 0.0f, 1.0f));
  };
  for (const Font::PlacedGlyph& glyph : layout.glyphs) {
    const glm::vec2 min = origin + scale * glyph.quad.Min();
    const glm::vec2 max = origin + scale * glyph.quad.Max();
    const glm::vec4 upper = shadeAt(glyph.quad.Min().y);
    const glm::vec4 lower = shadeAt(glyph.quad.Max().y);
    const Vertex a{min.x, min.y, glyph.uvMin.x, glyph.uvMin.y, upper.r, upper.g, upper.b, upper.a, slot};
    const Vertex b{max.x, min.y, glyph.uvMax.x, glyph.uvMin.y, upper.r, upper.g, upper.b, upper.a, slot};
    const Vertex d{min.x, max.y, glyph.uvMin.x, glyph.uvMax.y, lower.r, lower.g, lower.b, lower.a, slot};
    const Vertex e{max.x, max.y, glyph.uvMax.x, glyph.uvMax.y, lower.r, lower.g, lower.b, lower.a, slot};
    Triangle(a, b, e);
    Triangle(a, e, d);
  }
}

}  // namespace platform
