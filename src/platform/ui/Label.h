#pragma once

#include <fmt/format.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Widget.h"

namespace platform {

/// A text control. The game may set its text every frame: setting the text it already has costs a
/// comparison and nothing else (no allocation, no new layout), so labels can be refreshed by
/// polling. Text is placed in the rectangle by `alignment`; `\n` breaks lines; text larger than the
/// rectangle runs over its edges rather than being cut. Pointer presses go through it (to the
/// button it captions, say).
class Label : public Widget {
 public:
  /// In canvas units, so it grows and shrinks with the canvas.
  float fontSize = 32;
  glm::vec4 color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// A fill that shades down the lines, from `color` at their top to `gradientColor` at their bottom.
  bool gradient = false;
  glm::vec4 gradientColor{1, 1, 1, 1};
  /// A ring of `outlineColor` round every glyph, `outlineWidth` canvas units thick.
  bool outline = false;
  glm::vec4 outlineColor{0, 0, 0, 1};
  float outlineWidth = 2;
  /// A copy of the text in `shadowColor`, `shadowOffset` canvas units down and right, under it.
  bool shadow = false;
  glm::vec4 shadowColor{0, 0, 0, 0.6f};
  glm::vec2 shadowOffset{2, 3};

  const std::string& GetText() const { return text_; }
  /// Changes the text; nothing happens when it is the same.
  void SetText(std::string_view text);
  /// The number in plain decimals ("-12"), without allocating.
  void SetNumber(long long value);
  /// Formats into a buffer on the stack, then `SetText`.
  template <class... Args>
  void Format(fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer buffer;
    fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
    SetText(std::string_view(buffer.data(), buffer.size()));
  }
  /// Grows by one at each change of the text.
  unsigned Revision() const { return revision_; }

  const char* KindName() const override { return "label"; }
  void Draw(UiBatch& batch, const UiPlacement& placement) const override;

  static void Describe(ClassBuilder<Label>& c);

 private:
  // The glyphs of the last layout, relative to the rectangle's top-left corner, laid out for an
  // unscaled rectangle of `rectSize`; scale (animation, transform) is applied when drawn, so a
  // pulse neither lays the text out again nor bakes atlases for passing sizes.
  struct Cache {
    unsigned revision = ~0u;
    int pixelSize = 0;
    glm::vec2 rectSize{-1, -1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Font::Layout layout;
  };

  std::string text_;
  unsigned revision_ = 0;
  mutable Cache cache_;
};

}  // namespace platform
