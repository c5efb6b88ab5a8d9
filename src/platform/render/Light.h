#pragma once

#include <glm/vec3.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

/// The sun: one directional light shining along its object's forward axis (+z), with the ambient
/// light that fills the shadowed sides: `ambient` from the sky above, `groundAmbient` from below,
/// blended by which way a surface faces (so sides read darker than tops, and undersides darker
/// still). The renderer uses, of the lights enabled on active objects, the one enabled first;
/// without one it lights from above and in front (`kDefaultDirection`).
///
/// With `shadows` on, the meshes that cast shadows darken what lies behind them from the light,
/// over the stretch of world the camera sees nearest: from the camera to `shadowDistance` ahead of
/// it (a shadow map; `RenderSettings` can switch them off for the whole renderer).
class Light : public Component {
 public:
  static constexpr glm::vec3 kDefaultDirection{0.35f, -0.85f, 0.4f};

  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 0.75f;
  glm::vec3 ambient{0.5f, 0.53f, 0.6f};
  glm::vec3 groundAmbient{0.3f, 0.3f, 0.34f};
  bool shadows = true;
  float shadowDistance = 40;

  /// The direction the light travels, normalised.
  glm::vec3 Direction() const;

  static void Describe(ClassBuilder<Light>& c) {
    c.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient)
        .Field("groundAmbient", &Light::groundAmbient)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance);
  }

 protected:
  // Joins and leaves the renderers' `RenderRegistry`.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
