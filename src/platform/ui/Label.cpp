/*
 * Draws a text with optional shadow, outline and gradient, laying it out again only when needed.
 * Setting a different text raises a revision, and drawing compares that revision, the pixel size,
 * the rectangle's size and the alignment with those of the cached layout.
 */
#include "platform/ui/Label.h"

#include <charconv>
#include <cmath>

#include "platform/core/Value.h"
#include "platform/ui/UiBatch.h"

namespace platform {

void Label::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  ++revision_;
}

void Label::SetNumber(long long value) {
  // The longest value, the lowest 64-bit one, takes 20 characters, so the conversion cannot run
  // out of room. No terminator is written, hence the explicit length.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  SetText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void Label::Draw(UiBatch& batch, const UiPlacement& placement) const {
  // Written as a negation so that a NaN opacity also draws nothing.
  if (text_.empty() || !(placement.opacity > 0)) return;
  const std::shared_ptr<Font> font = Font::Default();
  if (!font) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * placement.pixelsPerUnit)));
  const Rect& rect = placement.unscaled;
  // Position is not compared: the layout starts at (0, 0) and is shifted by `origin` when drawn,
  // so a label that only moves keeps it.
  if (cache_.revision != revision_ || cache_.pixelSize != pixelSize || cache_.rectSize != rect.Size() ||
      cache_.alignment != alignment) {
    cache_.layout = font->LayOut(text_, pixelSize, {0, 0, rect.width, rect.height}, alignment);
    cache_.revision = revision_;
    cache_.pixelSize = pixelSize;
    cache_.rectSize = rect.Size();
    cache_.alignment = alignment;
  }
  const glm::vec2 origin = placement.Map(rect.Min());
  const glm::vec2 scale = placement.scale;
  auto withOpacity = [&](glm::vec4 c) {
    c.a *= placement.opacity;
    return c;
  };
  // Shadow, then outline, then text: later glyphs cover earlier ones.
  if (shadow) {
    batch.Glyphs(cache_.layout, origin + shadowOffset * placement.pixelsPerUnit * scale, scale,
                 withOpacity(shadowColor));
  }
  if (outline && outlineWidth > 0) {
    const float w = outlineWidth * placement.pixelsPerUnit;
    // About 1/√2, which keeps diagonal copies as far out as straight ones: for w = 2 each axis
    // moves 1.414.
    constexpr float kDiagonal = 0.7071f;
    const glm::vec2 ring[] = {{w, 0},
                              {-w, 0},
                              {0, w},
                              {0, -w},
                              {w * kDiagonal, w * kDiagonal},
                              {-w * kDiagonal, w * kDiagonal},
                              {w * kDiagonal, -w * kDiagonal},
                              {-w * kDiagonal, -w * kDiagonal}};
    for (const glm::vec2& step : ring)
      batch.Glyphs(cache_.layout, origin + step * scale, scale, withOpacity(outlineColor));
  }
  if (gradient) {
    batch.Glyphs(cache_.layout, origin, scale, withOpacity(color), withOpacity(gradientColor));
  } else {
    batch.Glyphs(cache_.layout, origin, scale, withOpacity(color));
  }
}

void Label::Describe(ClassBuilder<Label>& c) {
  DescribeLayout(c);
  c.Field("fontSize", &Label::fontSize)
      .Field(
          "text", ValueKind::Text, [](const Label& label) -> Value { return label.GetText(); },
          [](Label& label, const Value& value) {
            // Goes through the setter so that the revision moves and the cached layout is renewed.
            label.SetText(std::get<std::string>(value));
            return true;
          });
}

}  // namespace platform
