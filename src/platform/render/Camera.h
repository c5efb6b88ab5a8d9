#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/render/WorldBend.h"

namespace platform {

/// The viewpoint the renderer draws the world from: of the cameras enabled on active objects, the one
/// enabled first. It looks along its object's forward axis (+z) with its up (+y), in the world's
/// left-handed frame (x right, y up, z forward), with a perspective of `fieldOfView` degrees from the
/// bottom of the screen to the top.
///
/// Behind the world it draws the scene's `Sky` or, without one, `backgroundColor`. The world fades
/// between `fogStart` and `fogEnd` from the camera into the sky behind it (without a sky, into
/// `fogColor`).
///
/// On a screen wider than `widestAspect` the picture widens with the screen, as usual, unless
/// `holdWidth` says otherwise: at 1 it shows no more across than a screen of `widestAspect` and less
/// up and down instead, so that what stands at the sides is not drawn stretched by the wide angle
/// (a ball at the side of an ultra-wide screen, 2560 x 1080, is half again as wide as tall); between
/// 0 and 1, part way, so a glide into such a view can take it in steps.
///
/// `screenOffset` moves the whole picture of the world by that many pixels (right and down), a
/// shake that leaves the camera where it is; the picture is drawn just large enough round the middle
/// that no edge of the screen is left uncovered. `tint` is laid over the world's picture, under the
/// UI, as strong as its alpha (a flash).
class Camera : public Component {
 public:
  float fieldOfView = 60;
  float widestAspect = 16.0f / 9.0f;
  float holdWidth = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  glm::vec4 backgroundColor{0.45f, 0.7f, 0.95f, 1};
  bool fog = true;
  glm::vec4 fogColor{0.75f, 0.86f, 0.97f, 1};
  float fogStart = 80;
  float fogEnd = 320;
  glm::vec2 screenOffset{0, 0};
  glm::vec4 tint{1, 1, 1, 0};

  /// World to view, without the translation: the renderer hands it positions already relative to the
  /// camera.
  glm::mat4 ViewRotation() const;
  /// View to clip space for a screen of `size` pixels, shifted by `screenOffset` (and enlarged to
  /// cover the screen's edges).
  glm::mat4 Projection(const glm::vec2& size) const;
  /// The field of view from the bottom of the screen to the top on a screen of this aspect, in
  /// degrees: `fieldOfView`, less on a screen wider than `widestAspect` as `holdWidth` asks.
  float VerticalFieldOfView(float aspect) const;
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
