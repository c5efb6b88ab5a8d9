#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

glm::mat4 Camera::ViewRotation() const { return glm::mat4_cast(glm::inverse(GetTransform().Rotation())); }

float Camera::VerticalFieldOfView(float aspect) const {
  const float hold = std::clamp(holdWidth, 0.0f, 1.0f);
  if (hold <= 0 || widestAspect <= 0 || aspect <= widestAspect) return fieldOfView;
  // The height that keeps the width of a `widestAspect` screen, by tangents (the picture's plane).
  const float half = std::tan(glm::radians(fieldOfView) / 2);
  const float held = half * widestAspect / aspect;
  return glm::degrees(2 * std::atan(half + (held - half) * hold));
}

glm::mat4 Camera::Projection(const glm::vec2& size) const {
  const float aspect = size.x > 0 && size.y > 0 ? size.x / size.y : 1.0f;
  // Left-handed: view space looks down +z, as the world does, so no axis is flipped.
  glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspect)), aspect, nearClipPlane, farClipPlane);
  if (screenOffset != glm::vec2(0) && size.x > 0 && size.y > 0) {
    // Pixels right and down are clip units right and up, times w. Moved alone, the picture would
    // leave a strip of background along the edges it moves away from: it is drawn just that much
    // larger round the middle, so that every edge stays covered.
    const glm::vec2 shift(2 * screenOffset.x / size.x, -2 * screenOffset.y / size.y);
    const float zoom = 1 + std::max(std::fabs(shift.x), std::fabs(shift.y));
    projection = glm::translate(glm::mat4(1), glm::vec3(shift, 0)) *
                 glm::scale(glm::mat4(1), glm::vec3(zoom, zoom, 1)) * projection;
  }
  return projection;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize,
                                     const WorldBend& bend) const {
  const glm::vec3 relative = bend.Apply(world - GetTransform().Position());
  const glm::vec4 view = ViewRotation() * glm::vec4(relative, 1);
  const glm::vec4 clip = Projection(screenSize) * view;
  if (clip.w <= 0) return {0, 0, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f * screenSize.x, (1 - ndc.y) * 0.5f * screenSize.y, view.z};
}

void Camera::OnEnable() { RenderRegistry::Join(*this); }
void Camera::OnDisable() { RenderRegistry::Leave(*this); }

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.Field("fieldOfView", &Camera::fieldOfView)
      .Field("widestAspect", &Camera::widestAspect)
      .Field("holdWidth", &Camera::holdWidth)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("fog", &Camera::fog)
      .Field("fogStart", &Camera::fogStart)
      .Field("fogEnd", &Camera::fogEnd)
      .Field("screenOffset", &Camera::screenOffset);
}

}  // namespace platform
