#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Texture.h"
#include "platform/render/WorldBend.h"

namespace platform {

class Camera;
class Light;
class StepPoses;

/// What every world pass of a frame shares: where the camera is, how it projects, the bend, the
/// sun and the fog. Positions reach the passes relative to `eye`, so precision holds however far
/// the run has gone.
struct WorldView {
  glm::vec3 eye{0, 0, 0};
  /// Camera-relative world to clip space.
  glm::mat4 viewProjection{1};
  WorldBend bend;
  glm::vec3 toLight{0, 1, 0};
  glm::vec3 lightColor{1, 1, 1};
  glm::vec3 ambient{0, 0, 0};
  glm::vec3 fogColor{0, 0, 0};
  /// Where the fog starts and where it is whole; beyond any distance when the camera has no fog.
  glm::vec2 fogRange{1e30f, 2e30f};
  /// Null: the frame is cleared to the camera's background colour instead.
  TextureRef sky;

  /// The view of `camera`, from where it is drawn (`drawn`: blended between physics steps), on a
  /// screen of `size` pixels, lit by `light` (null: the default sun) and bent by `bend`.
  static WorldView Of(const Camera& camera, const StepPoses& drawn, const Light* light, const WorldBend& bend,
                      glm::ivec2 size);
};

}  // namespace platform
