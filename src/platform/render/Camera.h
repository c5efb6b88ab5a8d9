#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldBend.h"

namespace platform {

/// The viewpoint the renderer draws the world from: of the cameras enabled on active objects, the one
/// enabled first. It looks along its object's forward axis (+z) with its up (+y), in the world's
/// left-handed frame (x right, y up, z forward), with a perspective of `fieldOfView` degrees from the
/// bottom of the screen to the top.
///
/// Behind the world it draws the sky: `skyTexture` (a vertical gradient, its top row straight up,
/// its bottom row straight down, sampled by the height of each view ray so the horizon stays level
/// however the camera pitches) or, without one, `backgroundColor`. The world fades into `fogColor`
/// between `fogStart` and `fogEnd` from the camera.
class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  glm::vec4 backgroundColor{0.45f, 0.7f, 0.95f, 1};
  TextureRef skyTexture;
  bool fog = true;
  glm::vec4 fogColor{0.75f, 0.86f, 0.97f, 1};
  float fogStart = 80;
  float fogEnd = 320;

  /// World to view, without the translation: the renderer hands it positions already relative to the
  /// camera.
  glm::mat4 ViewRotation() const;
  /// View to clip space for a screen of `aspect` width over height.
  glm::mat4 Projection(float aspect) const;
  /// Where a world point shows on a screen of `screenSize` pixels: x right and y down from the
  /// top-left, in pixels, and z its distance ahead along the view axis (not positive: behind the
  /// camera, not on screen). `bend` is the world bend the renderer applies.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize,
                               const WorldBend& bend = {}) const;

  static void Describe(ClassBuilder<Camera>& c);

 protected:
  // Joins and leaves the renderers' `RenderRegistry`.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
