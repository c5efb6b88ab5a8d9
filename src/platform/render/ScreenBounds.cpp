/*
 * Projects a mesh's vertices one by one and grows a rectangle round them, so each call costs time
 * in proportion to the vertex count.
 */
#include "platform/render/ScreenBounds.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/StepPoses.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

std::optional<Rect> ScreenBounds::Of(const MeshRenderer& renderer, const Camera& camera,
                                     const glm::vec2& size, const WorldBend& bend, const StepPoses& poses) {
  if (!renderer.mesh || renderer.mesh->Positions().empty()) return std::nullopt;
  const glm::mat4 model = poses.LocalToWorld(renderer.Owner().GetTransform());
  // Inverted start, so the first vertex sets both corners; the empty-mesh return above keeps these
  // extremes out of the result.
  glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
  for (const glm::vec3& vertex : renderer.mesh->Positions()) {
    const glm::vec3 at = camera.WorldToScreenPoint(glm::vec3(model * glm::vec4(vertex, 1)), size, bend);
    // Negated so that a NaN depth also ends in no box.
    if (!(at.z > 0)) return std::nullopt;
    min = glm::min(min, glm::vec2(at));
    max = glm::max(max, glm::vec2(at));
  }
  // Corners (100, 40) and (300, 90) give a 200 by 50 box.
  return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace platform
