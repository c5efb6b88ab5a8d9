#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/render/WorldBend.h"
#include "platform/ui/Rect.h"

namespace platform {

class Camera;
class MeshRenderer;
class StepPoses;

/// Where a mesh shows on the screen, for a caller that must keep it clear of something drawn over
/// it (a menu laid out round a ball) or that reports it.
struct ScreenBounds {
  /// The box round every vertex of `renderer`'s mesh, at its object's drawn pose (`poses`), bent by
  /// `bend` and seen by `camera` on a screen of `size` pixels: pixels from the screen's top-left, y
  /// down. None without a mesh, or when a vertex is not ahead of the camera (its box on the screen
  /// would have no edge there).
  static std::optional<Rect> Of(const MeshRenderer& renderer, const Camera& camera, const glm::vec2& size,
                                const WorldBend& bend, const StepPoses& poses);
};

}  // namespace platform
