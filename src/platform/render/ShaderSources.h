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

  /// What a world program does beyond the texture, the colour, the fog and the emission: each is
  /// compiled in or left out, never switched by a uniform, since a software rasteriser pays for both
  /// sides of every branch.
  enum WorldFeature : unsigned {
    /// The sun's light and a sky-coloured ambient from above, a darker one from below.
    kLit = 1,
    /// The sun's shadow map (with kLit).
    kShadowed = 2,
    /// Outlined edges on box-shaped meshes.
    kEdged = 4,
    /// A highlight, a mirrored sky and a rim (with kLit).
    kGlossy = 8,
  };
  static constexpr unsigned kWorldFeatureSets = 16;

  /// Textured, instanced meshes, with the `features` (a set of `WorldFeature`s), faded into the sky
  /// behind.
  static Program World(unsigned features);
  /// The depth of instanced meshes seen from the sun: the shadow map.
  static Program ShadowDepth();
  /// Camera-facing ribbons with a colour per vertex.
  static Program Trail();
  /// Soft round dots and streaks with a premultiplied colour per vertex, added or laid over what is
  /// behind by the one blend.
  static Program Particle();
  /// One triangle over the screen that works out the sky along each pixel's view ray (`platform::Sky`).
  static Program Sky();
  /// One triangle over the screen in one blended colour.
  static Program Tint();
};

}  // namespace platform
