#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere of `radius` around `center`, scaled by the largest axis of the object's lossy scale.
class SphereCollider final : public Collider {
 public:
  /// Radius before scaling.
  float radius = 0.5f;

  static void Describe(ClassBuilder<SphereCollider>& c);
};

}  // namespace platform
