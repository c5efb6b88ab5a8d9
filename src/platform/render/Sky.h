#pragma once

#include <glm/ext/vector_double2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"
#include "platform/render/Texture.h"

namespace platform {

/// The sky the renderer draws behind the world, made of numbers rather than a picture, so a game
/// can move it smoothly (a palette per stage, a sunset):
///
/// - a gradient of three stops over the height of the view ray: `horizon` at the horizon, `middle`
///   at `middleElevation` degrees, `zenith` from `zenithElevation` up, and `below` straight down;
/// - a sun disc of `sunSize` degrees' radius at `sunElevation` and `sunAzimuth` (degrees from
///   straight ahead, +z, toward the right, +x) with a glow round it, `glowStrength` bright at the
///   disc, down to a sixteenth of that `glowSize` degrees away;
/// - a floor of clouds `cloudDepth` below the camera (none at 0), stretching to the horizon: the
///   `cloudTexture`'s red channel, repeated every 1 / `cloudScale` units and drifting by
///   `cloudDrift` units a second of game time, shades it from `cloudShade` (0) to `cloudLight` (1),
///   and it fades into the horizon with distance (wholly at `cloudHaze` units). World surfaces
///   below the floor fade into it over `cloudFade` units, so what stands in the clouds rises out
///   of them;
/// - through that floor's gaps (where its texture is below `cloudGaps`; none at 0) a second floor
///   `deepCloudDepth` below the camera, shaded from `deepCloudShade` to `deepCloudLight` by the same
///   texture turned across and drifting at half the rate: being further down it slides by slower
///   than the upper one, and the two layers part as the camera travels.
///
/// The renderer draws the sky enabled first on an active object (without one, the
/// camera's background colour). With a sky the distance fog fades each surface into the sky's
/// gradient behind it, and glossy surfaces reflect the same sky (`ColorAt`): the sky, the fog and
/// the reflections never disagree. Colours are linear RGB in [0, 1].
///
/// The sun here is what is seen; the light that shades and shadows the world is the `Light`, so a
/// sun can stand low in view while the world is lit from high behind the player.
class Sky : public Component, public OriginShiftListener {
 public:
  glm::vec3 zenith{0.1f, 0.32f, 0.8f};
  glm::vec3 middle{0.3f, 0.55f, 0.92f};
  glm::vec3 horizon{0.8f, 0.88f, 0.96f};
  glm::vec3 below{0.55f, 0.62f, 0.75f};
  float middleElevation = 8;
  float zenithElevation = 40;

  glm::vec3 sunColor{1.0f, 0.92f, 0.7f};
  float sunElevation = 20;
  float sunAzimuth = 0;
  float sunSize = 2;
  float glowSize = 18;
  float glowStrength = 0.45f;

  float cloudDepth = 0;
  glm::vec3 cloudLight{1, 1, 1};
  glm::vec3 cloudShade{0.65f, 0.72f, 0.85f};
  float cloudScale = 0.01f;
  glm::vec2 cloudDrift{0, 0};
  float cloudHaze = 1000;
  float cloudFade = 30;
  TextureRef cloudTexture;

  float cloudGaps = 0;
  float deepCloudDepth = 0;
  glm::vec3 deepCloudLight{0.6f, 0.66f, 0.82f};
  glm::vec3 deepCloudShade{0.3f, 0.36f, 0.55f};

  /// The unit direction toward the sun.
  glm::vec3 SunDirection() const;
  /// The gradient and the sun's glow seen along `direction` (a unit vector): what fog fades into.
  glm::vec3 GradientAt(const glm::vec3& direction) const;
  /// The sky seen along `direction` (a unit vector), the sun's disc included, without the cloud
  /// floor: what the sky pass draws above the horizon and what a mirror reflects.
  glm::vec3 ColorAt(const glm::vec3& direction) const;

  /// How far the world has been moved back toward the origin since the sky was made: the cloud floor
  /// stands where it stood, in the world as the player sees it.
  glm::dvec2 ShiftedBy() const { return shifted_; }
  void OnOriginShift(const glm::vec3& offset) override;

  static void Describe(ClassBuilder<Sky>& c);

 protected:
  // Joins and leaves the renderers' `RenderRegistry`.
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::dvec2 shifted_{0, 0};
};

}  // namespace platform
