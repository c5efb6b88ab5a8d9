#pragma once

#include "platform/core/EnumNames.h"

namespace rollway {

/// How a ball skin's two colours are laid on the ball, so that its roll shows: every one of them
/// changes as the ball turns about any axis the path can turn it about.
enum class SkinPattern {
  /// A wide band round the equator.
  Band,
  /// Segments from pole to pole, as on a beach ball.
  Stripes,
  /// Round spots, evenly spread (at the corners of an icosahedron).
  Spots,
  /// The eight octants in turn.
  Checker,
  /// A top half and a bottom half.
  Halves,
  /// Rings round the ball from pole to pole.
  Rings,
  /// Segments that twist from pole to pole.
  Spiral,
};

inline constexpr platform::EnumNames<SkinPattern, 7> kSkinPatternNames{{
    {SkinPattern::Band, "band"},
    {SkinPattern::Stripes, "stripes"},
    {SkinPattern::Spots, "spots"},
    {SkinPattern::Checker, "checker"},
    {SkinPattern::Halves, "halves"},
    {SkinPattern::Rings, "rings"},
    {SkinPattern::Spiral, "spiral"},
}};

}  // namespace rollway
