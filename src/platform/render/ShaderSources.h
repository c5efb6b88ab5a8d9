#pragma once

#include <string>

namespace platform {

/// The GLSL ES 3.00 sources of the world's programs. Every world pass bends its vertices with the
/// same function and fades with the same fog, so the parts they share are written once here.
class ShaderSources {
 public:
  struct Program {
    std::string vertex;
    std::string fragment;
  };

  /// Lit, textured, instanced meshes.
  static Program World();
  /// Camera-facing ribbons with a colour per vertex.
  static Program Trail();
  /// One triangle over the screen that looks the sky up by the height of each pixel's view ray.
  static Program Sky();
};

}  // namespace platform
