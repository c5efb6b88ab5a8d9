#pragma once

#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace rollway {

/// The game's textures, generated in code and shared.
class TextureFactory {
 public:
  TextureFactory() = delete;
  /// A two-tone checker for path floors.
  static const platform::TextureRef& PathChecker();
  /// The picture on a level gate: the number `level` in light digits on a dark plate.
  static platform::TextureRef LevelPicture(int level);
  /// A plain texture of one colour (ball skins use these with their material colour).
  static platform::TextureRef Solid(const glm::vec4& color);
};

}  // namespace rollway
