#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Bounds.h"

namespace platform {

class WorldBender;

/// The arithmetic of the world bend, the same on the CPU as in the vertex shader. Positions are
/// relative to the camera (world position minus camera position, so that precision holds however
/// far the run has gone); a point `d` ahead moves by −`k` · d.z² in x and y. With a positive
/// amount the far world sinks below the horizon (y) or swings to the left (x).
struct WorldBend {
  /// Offset per unit of distance squared, x and y.
  glm::vec2 k{0, 0};

  /// The bend of the first active, enabled bender in the loaded scenes, or none.
  static WorldBend Of(const WorldBender* bender);

  glm::vec3 Apply(const glm::vec3& relative) const {
    const float z2 = relative.z * relative.z;
    return {relative.x - k.x * z2, relative.y - k.y * z2, relative.z};
  }
  /// A box around every point of `relative` once bent: what culling must test, or bent objects
  /// near the horizon would be dropped while on screen.
  Bounds Apply(const Bounds& relative) const;
};

}  // namespace platform
