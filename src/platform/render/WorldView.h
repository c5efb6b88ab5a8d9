#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/WorldBend.h"

namespace platform {

class Camera;
class Light;
class Sky;
class StepPoses;

/// What every world pass of a frame shares: where the camera is, how it projects, the bend, the
/// sun, the sky and the fog. Positions reach the passes relative to `eye`, so precision holds
/// however far the run has gone.
struct WorldView {
  glm::vec3 eye{0, 0, 0};
  /// The unit direction the camera looks in.
  glm::vec3 forward{0, 0, 1};
  /// Camera-relative world to clip space.
  glm::mat4 viewProjection{1};
  WorldBend bend;
  glm::vec3 toLight{0, 1, 0};
  glm::vec3 lightColor{1, 1, 1};
  glm::vec3 ambient{0, 0, 0};
  glm::vec3 groundAmbient{0, 0, 0};
  /// Whether the light casts shadows, and over how far ahead of the camera.
  bool shadows = false;
  float shadowDistance = 0;
  glm::vec3 fogColor{0, 0, 0};
  /// Where the fog starts and where it is whole; beyond any distance when the camera has no fog.
  glm::vec2 fogRange{1e30f, 2e30f};
  /// The sky drawn, valid for the frame; null: the frame is cleared to the camera's background
  /// colour instead, and the fog fades into `fogColor`.
  const Sky* sky = nullptr;
  /// Game time in seconds, for what drifts with it.
  double time = 0;
  /// Laid over the world's picture (`Camera::tint`).
  glm::vec4 tint{0, 0, 0, 0};

  /// Set by the shadow pass for the passes after it: whether there is a shadow map this frame, how
  /// bent camera-relative positions map into it ([0, 1]³), the size of one of its texels there, and
  /// how far along its normal a surface looks the map up, so that it does not shadow itself.
  bool shadowMapDrawn = false;
  glm::mat4 shadowMatrix{1};
  float shadowTexel = 0;
  float shadowNormalOffset = 0;

  /// The view of `camera`, from where it is drawn (`drawn`: blended between physics steps), on a
  /// screen of `size` pixels, lit by `light` (null: the default sun), under `sky` (null: none), bent
  /// by `bend`, at game time `time`.
  static WorldView Of(const Camera& camera, const StepPoses& drawn, const Light* light, const Sky* sky,
                      const WorldBend& bend, glm::ivec2 size, double time);
};

}  // namespace platform
