#pragma once

#include <glm/vec2.hpp>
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
class Material {
 public:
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
};

}  // namespace platform
