#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"

namespace platform {

class Text;

/// The retained UI's canvas: a reference area of `kReferenceSize` canvas pixels scaled, whole, to
/// fit the screen and centred on it, so a layout made for 1280 × 720 keeps its proportions on any
/// screen. Controls draw in canvas pixels (from the canvas's upper left, y down); the canvas records
/// the drawing in screen pixels, which the renderer paints after the world and before the overlay
/// hooks. CPU only: headless, `Drawn` is what would be painted.
class UiCanvas {
 public:
  static constexpr glm::vec2 kReferenceSize{1280, 720};

  /// Starts a frame on a screen of `screenSize` pixels, forgetting what was drawn.
  void Begin(glm::ivec2 screenSize);

  /// Screen pixels per canvas pixel.
  float Scale() const { return scale_; }
  /// Where the canvas's upper-left corner is on the screen.
  glm::vec2 Origin() const { return origin_; }
  glm::vec2 ToScreen(const glm::vec2& canvasPoint) const { return origin_ + canvasPoint * scale_; }
  Rect ToScreen(const Rect& canvasRect) const;

  void DrawRect(const Rect& canvasRect, const glm::vec4& color);
  void DrawImage(const Rect& canvasRect, const TextureRef& texture, const glm::vec4& tint = {1, 1, 1, 1},
                 float fillAmount = 1, FillMethod method = FillMethod::Horizontal);
  /// Text in the rectangle; the style's font size is in canvas pixels too.
  void Label(const Rect& canvasRect, std::string_view text, const TextStyle& style);
  /// A `Text` label (nothing for an empty one).
  void Draw(const Text& text);

  /// What was drawn since `Begin`, in screen pixels.
  const Overlay& Drawn() const { return drawn_; }

 private:
  Overlay drawn_;
  float scale_ = 1;
  glm::vec2 origin_{0, 0};
};

}  // namespace platform
