#pragma once

#include <glm/vec4.hpp>

namespace platform {

/// Where text sits in its rectangle: vertically (upper, middle, lower) and horizontally (left,
/// centre, right).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// How a label's text looks: its anchor in the label's rectangle, its size and its colour.
struct TextStyle {
  /// The size used when `fontSize` is 0.
  static constexpr int kDefaultFontSize = 14;

  TextAnchor alignment = TextAnchor::UpperLeft;
  /// The font's size in pixels (the height of its em square, about the distance from the top of a
  /// capital's accent to the bottom of a descender); 0 takes `kDefaultFontSize`.
  int fontSize = 0;
  /// Linear RGBA in [0, 1]; alpha below 1 blends.
  glm::vec4 color{1, 1, 1, 1};

  int ResolvedFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
};

}  // namespace platform
