#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/SkinPattern.h"
#include "platform/render/Texture.h"

namespace rollway {

/// The game's textures, generated in code and shared.
class TextureFactory {
 public:
  TextureFactory() = delete;
  /// A two-tone checker for path floors, each square edged by a darker groove, the whole worn by a
  /// faint mottle and grain.
  static const platform::TextureRef& PathChecker();
  /// Two-tone stripes across the way, for the floors of the hard pieces, worn as the checker is.
  static const platform::TextureRef& PathStripes();
  /// A ball skin: `pattern` in `mark` on `base`, laid out for the sphere's texture coordinates
  /// (across: once round the ball from +x toward +z; down: from the top pole to the bottom one), so
  /// that on the ball the spots are round and the stripes meet at the poles. Its edges are smoothed.
  static platform::TextureRef BallSkin(SkinPattern pattern, const glm::vec3& base, const glm::vec3& mark);
  /// The walls of a tower: four storeys of four windows (dark glass, a few lit), with a band of
  /// darker stone between storeys; light grey stone so the material's colour tints it.
  static const platform::TextureRef& TowerFacade();
  /// A floating island's face along v (`MeshFactory::Island`): rock below, earth at the rim, grass
  /// up the hill.
  static const platform::TextureRef& IslandFace();
  /// The picture on a level gate: the number `level` in light digits on a dark plate, lettered in
  /// the UI font (in blocky digits of its own when the font is missing).
  static platform::TextureRef LevelPicture(int level);
  /// Soft, billowing noise that repeats seamlessly both ways, grey (the same in every channel) from
  /// dark hollows to bright tops: the sky's cloud floor and anything else cloudy.
  static const platform::TextureRef& CloudNoise();
  /// Chevrons on a boost pad, pointing toward the low end of the texture's horizontal axis, so that
  /// scrolling the offset up makes them run that way; white on clear-ish grey so the pad's colour
  /// tints them.
  static const platform::TextureRef& BoostArrows();
  /// Diagonal warning stripes for obstacles: light and dark bands, tinted by the obstacle's colour.
  static const platform::TextureRef& WarningStripes();
  /// The face of a power-up box: a light frame and a question mark on a darker square.
  static const platform::TextureRef& ItemBox();
  /// "x2" in dark blocky letters on a light badge (the double-diamond marker).
  static const platform::TextureRef& X2Badge();
  /// A soft round spot, opaque in the middle and fading to clear at the rim (the ball's shadow).
  static const platform::TextureRef& SoftSpot();
  /// The same spot in white, softer at the rim, so a material's colour tints it (a glow).
  static const platform::TextureRef& SoftGlow();
  /// A plain texture of one colour (ball skins use these with their material colour).
  static platform::TextureRef Solid(const glm::vec4& color);
};

}  // namespace rollway
