#include "scenes/GameSky.h"

#include "assets/TextureFactory.h"

namespace rollway {

platform::Sky& GameSky::Add(platform::GameObject& object) {
  auto& sky = object.Add<platform::Sky>();
  // The camera looks 18° down, so the sky it shows runs from the horizon to about 12° up: the
  // gradient does its work low, and the sun stands just above the horizon to be seen.
  sky.zenith = {0.07f, 0.26f, 0.74f};
  sky.middle = {0.24f, 0.5f, 0.9f};
  sky.horizon = {0.8f, 0.87f, 0.95f};
  sky.below = {0.5f, 0.58f, 0.76f};
  sky.middleElevation = 6;
  sky.zenithElevation = 24;
  sky.sunColor = {1.0f, 0.88f, 0.62f};
  sky.sunElevation = 6.5f;
  sky.sunAzimuth = -36;
  sky.sunSize = 2.2f;
  sky.glowSize = 16;
  sky.glowStrength = 0.5f;
  sky.cloudDepth = 45;
  sky.cloudLight = {1.0f, 0.98f, 0.95f};
  sky.cloudShade = {0.52f, 0.6f, 0.8f};
  sky.cloudScale = 1.0f / 140;
  sky.cloudDrift = {1.5f, 0};
  sky.cloudHaze = 800;
  sky.cloudFade = 25;
  sky.cloudTexture = TextureFactory::CloudNoise();
  return sky;
}

}  // namespace rollway
