#pragma once

#include <glm/vec3.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

/// The sun: one directional light shining along its object's forward axis (+z), with the ambient
/// light that fills the shadowed sides. The renderer uses, of the lights enabled on active objects,
/// the one enabled first; without one it lights from above and in front (`kDefaultDirection`).
class Light : public Component {
 public:
  static constexpr glm::vec3 kDefaultDirection{0.35f, -0.85f, 0.4f};

  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 0.75f;
  glm::vec3 ambient{0.5f, 0.53f, 0.6f};

  /// The direction the light travels, normalised.
  glm::vec3 Direction() const;

  static void Describe(ClassBuilder<Light>& c) {
    c.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambient", &Light::ambient);
  }

 protected:
  // Joins and leaves the renderers' `RenderRegistry`.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
