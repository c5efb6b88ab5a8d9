#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"

namespace platform {

/// How an image with a fill amount below 1 is cut: from its left edge rightward, from its bottom
/// edge upward, or clockwise round its centre starting at the top (a cool-down dial).
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// The immediate-mode overlay: what components draw in `OnOverlay` on top of the world and the UI,
/// every frame anew. Calls are recorded in order (later ones on top) and the renderer paints them
/// after every component has had its turn; headless, the record is all there is, so tests and the
/// console read what would be drawn.
///
/// Coordinates are pixels from the top-left of the screen (`ScreenSize`, the drawable size, which
/// on a high-density display is larger than the window's size in points).
class Overlay {
 public:
  struct Command {
    enum class Kind { Rect, Image, Label };
    Kind kind = Kind::Rect;
    Rect rect;
    /// The rectangle's colour, the image's tint, or (for labels) the style's colour.
    glm::vec4 color{1, 1, 1, 1};
    TextureRef texture;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    std::string text;
    TextStyle style;
  };

  explicit Overlay(glm::ivec2 screenSize = {0, 0}) : screenSize_(screenSize) {}

  glm::ivec2 ScreenSize() const { return screenSize_; }

  /// A filled rectangle.
  void DrawRect(const Rect& rect, const glm::vec4& color);
  /// The texture stretched over the rectangle, tinted, cut to `fillAmount` (clamped to [0, 1]) by
  /// `method`. A null texture draws the tint alone.
  void DrawImage(const Rect& rect, const TextureRef& texture, const glm::vec4& tint = {1, 1, 1, 1},
                 float fillAmount = 1, FillMethod method = FillMethod::Horizontal);
  /// Text placed in the rectangle by the style's anchor; line breaks (`\n`) start new lines. Text
  /// wider or taller than the rectangle runs over its edges rather than being cut.
  void Label(const Rect& rect, std::string_view text, const TextStyle& style);

  /// Everything drawn since the last `Reset`, in order.
  const std::vector<Command>& Commands() const { return commands_; }
  /// Only the labels, in order.
  std::vector<const Command*> Labels() const;

  /// Forgets what was drawn and starts a new frame on a screen of `screenSize`.
  void Reset(glm::ivec2 screenSize);

 private:
  glm::ivec2 screenSize_;
  std::vector<Command> commands_;
};

}  // namespace platform
