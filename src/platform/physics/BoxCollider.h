#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace platform {

/// A box, `size` long on each local axis, centred on `center`, scaled by the object's lossy scale.
class BoxCollider final : public Collider {
 public:
  /// Edge lengths before scaling.
  glm::vec3 size{1, 1, 1};

  static void Describe(ClassBuilder<BoxCollider>& c);
};

}  // namespace platform
