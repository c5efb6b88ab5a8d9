#pragma once

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Rect.h"

namespace platform {

/// The UI's drawing for one frame as triangles in screen pixels, ready for the GPU: controls add
/// shapes in drawing order and the batch groups them into as few draws as it can. A draw binds up to
/// `kTextureSlots` textures at once and each vertex says which one it samples, so panels, text of
/// several sizes and pictures interleaved in any order still share one draw; a new draw starts
/// only when a draw's slots of a kind are full. A null texture is plain white (colour alone).
///
/// Coverage textures (font atlases) take the first `kCoverageSlots` slots and colour textures the
/// rest, so a slot always holds one format: a driver that compiles its code for the formats it is
/// given (Mesa's llvmpipe) then compiles the UI's once, whatever a screen shows.
class UiBatch {
 public:
  static constexpr int kTextureSlots = 8;
  static constexpr int kCoverageSlots = 4;

  struct Vertex {
    float x, y, u, v, r, g, b, a, slot;
  };
  struct Draw {
    std::array<TextureRef, kTextureSlots> textures;
    /// Slots in use: coverage ones from slot 0, colour ones from slot `kCoverageSlots`.
    int coverageCount = 0;
    int colorCount = 0;
    std::size_t first = 0;
    std::size_t count = 0;

    int TextureCount() const { return coverageCount + colorCount; }
    /// Whether slot `slot` holds a texture of this draw.
    bool Uses(int slot) const {
      return slot < kCoverageSlots ? slot < coverageCount : slot - kCoverageSlots < colorCount;
    }
  };

  /// Forgets the last frame's shapes, keeping the memory.
  void Clear();

  /// A rectangle of the texture (its part from `uvMin` to `uvMax`), tinted.
  void Quad(const Rect& rect, const TextureRef& texture, const glm::vec4& color, glm::vec2 uvMin = {0, 0},
            glm::vec2 uvMax = {1, 1});
  /// A rectangle with corners rounded by `radius` pixels (clamped to half the shorter side).
  void RoundedRect(const Rect& rect, float radius, const TextureRef& texture, const glm::vec4& color);
  /// The part `amount` (0 to 1) of the rectangle by `method`: from the left, from the bottom, or
  /// clockwise round the centre from the top.
  void Filled(const Rect& rect, const TextureRef& texture, const glm::vec4& color, float amount,
              FillMethod method);
  /// Glyphs laid out relative to `origin` (before scaling), placed at `origin + scale * position`.
  void Glyphs(const Font::Layout& layout, glm::vec2 origin, glm::vec2 scale, const glm::vec4& color);
  /// The same, shaded from `top` at the top of the layout's lines to `bottom` at their bottom.
  void Glyphs(const Font::Layout& layout, glm::vec2 origin, glm::vec2 scale, const glm::vec4& top,
              const glm::vec4& bottom);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<Draw>& Draws() const { return draws_; }

 private:
  float SlotFor(const TextureRef& texture);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

  std::vector<Vertex> vertices_;
  std::vector<Draw> draws_;
};

}  // namespace platform
