#include "platform/render/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Text.h"

namespace platform {
namespace {

TextAnchor AnchorOf(Text::Alignment alignment) {
  switch (alignment) {
    case Text::Alignment::UpperLeft:
      return TextAnchor::UpperLeft;
    case Text::Alignment::UpperCenter:
      return TextAnchor::UpperCenter;
    case Text::Alignment::LowerCenter:
      return TextAnchor::LowerCenter;
    default:
      return TextAnchor::MiddleCenter;
  }
}

}  // namespace

void UiCanvas::Begin(glm::ivec2 screenSize) {
  const glm::vec2 screen(screenSize);
  scale_ = std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y);
  origin_ = (screen - kReferenceSize * scale_) / 2.0f;
  drawn_.Reset(screenSize);
}

Rect UiCanvas::ToScreen(const Rect& canvasRect) const {
  const glm::vec2 at = ToScreen(canvasRect.Min());
  return {at.x, at.y, canvasRect.width * scale_, canvasRect.height * scale_};
}

void UiCanvas::DrawRect(const Rect& canvasRect, const glm::vec4& color) {
  drawn_.DrawRect(ToScreen(canvasRect), color);
}

void UiCanvas::DrawImage(const Rect& canvasRect, const TextureRef& texture, const glm::vec4& tint,
                         float fillAmount, FillMethod method) {
  drawn_.DrawImage(ToScreen(canvasRect), texture, tint, fillAmount, method);
}

void UiCanvas::Label(const Rect& canvasRect, std::string_view text, const TextStyle& style) {
  TextStyle scaled = style;
  scaled.fontSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(style.ResolvedFontSize()) * scale_)));
  drawn_.Label(ToScreen(canvasRect), text, scaled);
}

void UiCanvas::Draw(const Text& text) {
  if (text.text.empty()) return;
  TextStyle style;
  style.alignment = AnchorOf(text.alignment);
  style.color = text.color;
  // A label's size may be fractional: round it once, at the screen's scale.
  style.fontSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale_)));
  drawn_.Label(ToScreen(Rect{text.position.x, text.position.y, text.size.x, text.size.y}), text.text, style);
}

}  // namespace platform
