#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "platform/core/OriginShift.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture.h"

namespace platform::testing {
namespace {

/// A cloud texture of stripes: half of it cloud (white), half of it gaps (black).
TextureRef Stripes() {
  std::vector<std::uint8_t> stripes;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t v = x < 8 ? 255 : 0;
      stripes.insert(stripes.end(), {v, v, v, 255});
    }
  }
  return Texture::Create("Stripes", 16, 16, std::move(stripes));
}

/// A camera looking down on a sky whose upper cloud floor is white over a red one further down.
Sky& AddCloudySky(Camera& camera) {
  Sky& sky = camera.Owner().Add<Sky>();
  sky.cloudTexture = Stripes();
  sky.cloudDepth = 40;
  sky.cloudScale = 1.0f / 60;
  sky.cloudHaze = 1e5f;
  sky.cloudLight = sky.cloudShade = {1, 1, 1};
  sky.deepCloudDepth = 120;
  sky.deepCloudLight = sky.deepCloudShade = {1, 0, 0};
  sky.glowStrength = 0;
  return sky;
}

bool Red(glm::u8vec4 p) { return p.r > 200 && p.g < 60; }
bool White(glm::u8vec4 p) { return p.r > 200 && p.g > 200; }

TEST_F(RenderTest, TheDeeperCloudFloorShowsThroughTheGapsOfTheUpperOne) {
  Camera& camera = AddCamera({0, 0, 0}, {60, 0, 0});
  Sky& sky = AddCloudySky(camera);
  const Image closed = Frame();
  EXPECT_EQ(CountPixels(closed, Whole(closed), Red), 0) << "no gaps: the upper floor covers all";
  sky.cloudGaps = 0.5f;
  const Image open = Draw();
  EXPECT_GT(CountPixels(open, Whole(open), Red), kSize.x * kSize.y / 5);
  EXPECT_GT(CountPixels(open, Whole(open), White), kSize.x * kSize.y / 5);
}

TEST_F(RenderTest, TheCloudFloorsStayPutWhenTheWorldsOriginShifts) {
  Camera& camera = AddCamera({3, 0, 10}, {60, 0, 0});
  AddCloudySky(camera).cloudGaps = 0.5f;
  const Image before = Frame();
  // Not a whole number of the texture's repeats (60 units): a floor that moved would show it.
  ASSERT_TRUE(OriginShift::Apply(GetEngine(), {17, 0, 25}));
  const Image after = Draw();
  int differing = 0;
  for (int y = 0; y < kSize.y; ++y) {
    for (int x = 0; x < kSize.x; ++x) differing += before.Pixel(x, y) != after.Pixel(x, y) ? 1 : 0;
  }
  EXPECT_LT(differing, kSize.x * kSize.y / 100);
}

}  // namespace
}  // namespace platform::testing
