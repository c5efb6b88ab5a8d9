/*
 * Gathers the camera, light, sky and bend of one frame into a single value. What is not set here
 * keeps the struct's defaults, such as the fog range of a camera without fog. The sky is held by
 * pointer, so it must outlive the view.
 */
#include "platform/render/WorldView.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/StepPoses.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Sky.h"

namespace platform {

WorldView WorldView::Of(const Camera& camera, const StepPoses& drawn, const Light* light, const Sky* sky,
                        const WorldBend& bend, glm::ivec2 size, double time) {
  WorldView view;
  view.eye = drawn.Position(camera.GetTransform());
  const glm::quat rotation = drawn.Rotation(camera.GetTransform());
  view.forward = rotation * glm::vec3(0, 0, 1);
  // The view part is only the inverse rotation: positions arrive with `eye` already subtracted,
  // and a translation here would subtract it twice.
  view.viewProjection = camera.Projection(glm::vec2(size)) * glm::mat4_cast(glm::inverse(rotation));
  view.bend = bend;
  if (light != nullptr) {
    view.toLight = -light->Direction();
    view.lightColor = light->color * light->intensity;
    view.ambient = light->ambient;
    view.groundAmbient = light->groundAmbient;
    // A distance of 0 or less turns shadows off even when the light asks for them.
    view.shadows = light->shadows && light->shadowDistance > 0;
    view.shadowDistance = light->shadowDistance;
  } else {
    // A light's own defaults, from its default direction; no shadows without a light to cast them.
    const Light defaults;
    view.toLight = -glm::normalize(Light::kDefaultDirection);
    view.lightColor = defaults.color * defaults.intensity;
    view.ambient = defaults.ambient;
    view.groundAmbient = defaults.groundAmbient;
  }
  view.fogColor = glm::vec3(camera.fogColor);
  if (camera.fog) view.fogRange = {camera.fogStart, camera.fogEnd};
  view.sky = sky;
  // Must follow the camera's fog colour, which it replaces, so that the fog fades into the sky's
  // horizon.
  if (sky != nullptr) view.fogColor = sky->horizon;
  view.time = time;
  view.tint = camera.tint;
  return view;
}

}  // namespace platform
