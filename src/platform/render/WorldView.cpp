/*
 * Gathers one frame's camera, light, bend and fog values into a `WorldView`, with the camera's
 * pose taken from `drawn` and a fixed sun standing in when there is no light.
 */
#include "platform/render/WorldView.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/StepPoses.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace platform {

WorldView WorldView::Of(const Camera& camera, const StepPoses& drawn, const Light* light,
                        const WorldBend& bend, glm::ivec2 size) {
  WorldView view;
  view.eye = drawn.Position(camera.GetTransform());
  // Only the camera's rotation is inverted: its translation is left out because positions arrive
  // with `eye` already subtracted, and including it would shift them twice. The height must not be
  // 0, as it divides the aspect ratio.
  view.viewProjection = camera.Projection(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                        glm::mat4_cast(glm::inverse(drawn.Rotation(camera.GetTransform())));
  view.bend = bend;
  if (light != nullptr) {
    view.toLight = -light->Direction();
    view.lightColor = light->color * light->intensity;
    view.ambient = light->ambient;
  } else {
    // A light's own defaults, from its default direction.
    view.toLight = -glm::normalize(Light::kDefaultDirection);
    view.lightColor = glm::vec3(1.0f, 0.97f, 0.9f) * 0.75f;
    view.ambient = {0.5f, 0.53f, 0.6f};
  }
  view.fogColor = glm::vec3(camera.fogColor);
  if (camera.fog) view.fogRange = {camera.fogStart, camera.fogEnd};
  view.sky = camera.skyTexture;
  return view;
}

}  // namespace platform
