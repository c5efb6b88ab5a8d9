#include "scenes/GameSky.h"

#include "assets/TextureFactory.h"

namespace rollway {

platform::Sky& GameSky::Add(platform::GameObject& object) {
  auto& sky = object.Add<platform::Sky>();
  // The colours are the first wave's until the palette (PaletteShift) sets each wave's.
  // The camera looks 18° down, so the sky it shows runs from the horizon to about 12° up: the
  // gradient does its work low, and the sun stands just above the horizon to be seen.
  sky.zenith = {0.05f, 0.2f, 0.62f};
  sky.middle = {0.2f, 0.45f, 0.88f};
  sky.horizon = {0.78f, 0.86f, 0.95f};
  sky.below = {0.45f, 0.55f, 0.75f};
  sky.middleElevation = 6;
  sky.zenithElevation = 24;
  sky.sunColor = {1.0f, 0.9f, 0.65f};
  sky.sunElevation = 6.5f;
  sky.sunAzimuth = -36;
  sky.sunSize = 2.2f;
  sky.glowSize = 16;
  sky.glowStrength = 0.5f;
  sky.cloudDepth = 45;
  sky.cloudLight = {1.0f, 0.98f, 0.95f};
  sky.cloudShade = {0.425f, 0.493f, 0.68f};
  sky.cloudScale = 1.0f / 140;
  sky.cloudDrift = {1.5f, 0};
  sky.cloudHaze = 800;
  sky.cloudFade = 25;
  sky.cloudTexture = TextureFactory::CloudNoise();
  // A second sea of clouds far below the first, seen through its gaps: the drop under the path.
  sky.cloudGaps = 0.5f;
  sky.deepCloudDepth = 140;
  sky.deepCloudLight = {0.42f, 0.52f, 0.78f};
  sky.deepCloudShade = {0.2f, 0.28f, 0.55f};
  return sky;
}

}  // namespace rollway
