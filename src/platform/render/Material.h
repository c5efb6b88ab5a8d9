#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace platform {

class Material;

/// Materials are shared objects: every renderer given the same `MaterialRef` draws with it, so a
/// change to it shows on all of them. A renderer that must differ asks for its own copy
/// (`MeshRenderer::GetMaterial`).
using MaterialRef = std::shared_ptr<Material>;

/// How a surface looks: a colour that tints the main texture (or stands alone without one), and
/// the texture's placement. Colours are linear RGBA in [0, 1]; alpha below 1 blends.
///
/// The rest shapes the light on it, each off by default: a highlight of the sun (`specular`,
/// `shininess`), a mirror of the sky that grows toward grazing views (`reflectivity`), a glow round
/// its outline (`rim`), light of its own (`emission`), how much the sun and the ambient light it at
/// all (`lighting`), how much the fog hides it (`fog`), and on box-shaped meshes a dark line with a
/// lighter bevel along every edge (`edgeWidth` world units wide, `edgeShade` dark).
class Material {
 public:
  /// How a transparent material meets what is behind it: blended by its alpha, or its light added
  /// (sparks, glows, streaks). An additive material is drawn among the transparent ones, in its own
  /// colour (no light, no shadow, no gloss, no edges).
  enum class Blend { Alpha, Additive };

  explicit Material(std::string materialName = "Material") : name(std::move(materialName)) {}

  /// A new shared material.
  static MaterialRef Create(std::string name) { return std::make_shared<Material>(std::move(name)); }

  std::string name;
  glm::vec4 color{1, 1, 1, 1};
  /// Null draws the colour alone.
  TextureRef mainTexture;
  /// Added to the texture coordinates, in texture widths and heights (scrolling moves this).
  glm::vec2 mainTextureOffset{0, 0};
  /// Multiplies the texture coordinates before the offset: how often the texture repeats.
  glm::vec2 mainTextureScale{1, 1};

  /// The sun's highlight: its strength (0 none) and its tightness (a Blinn-Phong exponent).
  float specular = 0;
  float shininess = 32;
  /// How much of the sky it mirrors when seen head-on; toward grazing views up to all of it.
  float reflectivity = 0;
  /// The glow round its outline: colour, and in alpha its strength (which also makes a transparent
  /// surface more opaque there).
  glm::vec4 rim{0, 0, 0, 0};
  /// Light of its own, added after lighting (times the texture).
  glm::vec3 emission{0, 0, 0};
  /// 1 lit by the sun and the ambient light; 0 shown in its own colour whatever the light.
  float lighting = 1;
  /// 1 faded by the fog as everything is; less keeps a far silhouette against the haze.
  float fog = 1;
  float edgeWidth = 0;
  float edgeShade = 0.35f;
  /// What faces that do not look up keep of their colour when lit (1 the same as a top): the sides
  /// of a slab a little darker than its top, so the eye reads its thickness.
  float sideShade = 1;
  Blend blend = Blend::Alpha;
};

}  // namespace platform
