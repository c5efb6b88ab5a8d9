/*
 * Works out on the CPU what the sky looks like along a view direction, and keeps the sky in the
 * renderers' registry while it is enabled. `ColorAt` builds on `GradientAt`, and both take the sun
 * from `SunDirection`; results are computed from the public fields on each call, so a changed
 * field counts at once. Directions must be unit vectors, because y is read as the sine of the
 * elevation and the dot product with the sun as a cosine.
 */
#include "platform/render/Sky.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/RenderRegistry.h"

namespace platform {
namespace {

// The same arithmetic as the shaders' (ShaderSources' sky function), for what the CPU needs to
// know of the sky: tests, and anything that must match a colour drawn.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

glm::vec3 Sky::SunDirection() const {
  const float elevation = glm::radians(sunElevation);
  const float azimuth = glm::radians(sunAzimuth);
  return {std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
          std::cos(elevation) * std::cos(azimuth)};
}

glm::vec3 Sky::GradientAt(const glm::vec3& direction) const {
  const float height = direction.y;
  glm::vec3 color;
  if (height >= 0) {
    const float middleHeight = std::max(std::sin(glm::radians(middleElevation)), 1e-3f);
    // Keeps the two stops at least 0.001 apart even when the elevations are equal or reversed, so
    // neither blend below divides by zero.
    const float zenithHeight = std::max(std::sin(glm::radians(zenithElevation)), middleHeight + 1e-3f);
    color = glm::mix(glm::mix(horizon, middle, Smooth(0, middleHeight, height)), zenith,
                     Smooth(middleHeight, zenithHeight, height));
  } else {
    color = glm::mix(horizon, below, Smooth(0, 0.3f, -height));
  }
  const float toSun = glm::dot(direction, SunDirection());
  const float spread = 1 - std::cos(glm::radians(std::max(glowSize, 0.01f)));
  // With glowSize 18, a ray 18 degrees from the sun has 1 - toSun equal to spread, giving 1 / (1 +
  // 3) = 1/4, which the squaring below turns into 1/16.
  const float glow = 1 / (1 + 3 * (1 - toSun) / spread);
  return color + sunColor * (glowStrength * glow * glow);
}

glm::vec3 Sky::ColorAt(const glm::vec3& direction) const {
  const float toSun = glm::dot(direction, SunDirection());
  // A cosine falls as its angle grows, so the wider angle is the lower edge: with sunSize 2 the
  // disc is full within 2 degrees and gone by 2.3.
  const float disc = Smooth(std::cos(glm::radians(sunSize * 1.15f)), std::cos(glm::radians(sunSize)), toSun);
  return glm::min(GradientAt(direction) + sunColor * disc, glm::vec3(1));
}

// World z is kept in the pair's y. Summed in doubles, so that many shifts do not wear away the
// precision.
void Sky::OnOriginShift(const glm::vec3& offset) { shifted_ += glm::dvec2(offset.x, offset.z); }

void Sky::OnEnable() { RenderRegistry::Join(*this); }
void Sky::OnDisable() { RenderRegistry::Leave(*this); }

void Sky::Describe(ClassBuilder<Sky>& c) {
  c.Field("zenith", &Sky::zenith)
      .Field("middle", &Sky::middle)
      .Field("horizon", &Sky::horizon)
      .Field("below", &Sky::below)
      .Field("middleElevation", &Sky::middleElevation)
      .Field("zenithElevation", &Sky::zenithElevation)
      .Field("sunColor", &Sky::sunColor)
      .Field("sunElevation", &Sky::sunElevation)
      .Field("sunAzimuth", &Sky::sunAzimuth)
      .Field("sunSize", &Sky::sunSize)
      .Field("glowSize", &Sky::glowSize)
      .Field("glowStrength", &Sky::glowStrength)
      .Field("cloudDepth", &Sky::cloudDepth)
      .Field("cloudLight", &Sky::cloudLight)
      .Field("cloudShade", &Sky::cloudShade)
      .Field("cloudScale", &Sky::cloudScale)
      .Field("cloudDrift", &Sky::cloudDrift)
      .Field("cloudHaze", &Sky::cloudHaze)
      .Field("cloudFade", &Sky::cloudFade)
      .Field("cloudGaps", &Sky::cloudGaps)
      .Field("deepCloudDepth", &Sky::deepCloudDepth)
      .Field("deepCloudLight", &Sky::deepCloudLight)
      .Field("deepCloudShade", &Sky::deepCloudShade);
}

}  // namespace platform
