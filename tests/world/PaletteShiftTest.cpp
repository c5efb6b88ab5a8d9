#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Sky.h"
#include "support/TestWorld.h"
#include "world/PaletteShift.h"

namespace rollway {
namespace {

WavePalette Flat(float value) {
  WavePalette row;
  WavePalette::EachColor([&](const char*, glm::vec3 WavePalette::*color) { row.*color = glm::vec3(value); });
  return row;
}

/// A palette of three waves, each of one grey (0.2, 0.5, 0.8), on a sky, a light and a floor.
class PaletteShiftTest : public ::testing::Test {
 protected:
  PaletteShiftTest() {
    platform::Engine& engine = world.Engine();
    manager = &engine.CreateObject("GameManager").Add<GameManager>();
    sky = &engine.CreateObject("Camera").Add<platform::Sky>();
    light = &engine.CreateObject("Sun").Add<platform::Light>();
    floor = platform::Material::Create("Floor");
    floor->color = {1, 1, 1, 0.5f};
    palette = &engine.CreateObject("Palette").Add<PaletteShift>();
    palette->palettes = {Flat(0.2f), Flat(0.5f), Flat(0.8f)};
    palette->blendSeconds = 2;
    palette->sky = *sky;
    palette->light = *light;
    palette->floorEasy = floor;
  }

  testing::TestWorld world;
  GameManager* manager = nullptr;
  platform::Sky* sky = nullptr;
  platform::Light* light = nullptr;
  platform::MaterialRef floor;
  PaletteShift* palette = nullptr;
};

TEST_F(PaletteShiftTest, AGatePassedBlendsEverythingToTheNextWaveOverTheBlendTime) {
  world.Step();
  EXPECT_EQ(palette->Wave(), 1);
  EXPECT_FLOAT_EQ(sky->zenith.x, 0.2f);
  EXPECT_FLOAT_EQ(floor->color.r, 0.2f);
  EXPECT_FLOAT_EQ(floor->color.a, 0.5f);  // the tint, not the transparency

  manager->currentLevel = 1;  // the first gate, at the start: still the first wave
  world.Step(30);
  EXPECT_EQ(palette->Wave(), 1);
  EXPECT_FLOAT_EQ(sky->zenith.x, 0.2f);

  manager->currentLevel = 2;
  world.Step(60);  // one second of two: on the way, neither end
  EXPECT_EQ(palette->Wave(), 2);
  EXPECT_GT(sky->zenith.x, 0.25f);
  EXPECT_LT(sky->zenith.x, 0.45f);
  EXPECT_FLOAT_EQ(light->color.x, sky->zenith.x);
  EXPECT_FLOAT_EQ(floor->color.g, sky->zenith.x);
  world.Step(61);
  EXPECT_FLOAT_EQ(sky->cloudShade.y, 0.5f);
  EXPECT_FLOAT_EQ(light->ambient.z, 0.5f);
  EXPECT_FLOAT_EQ(floor->color.b, 0.5f);
}

TEST_F(PaletteShiftTest, PastTheLastRowTheLastHoldsAndANewSceneStartsInItsWave) {
  manager->currentLevel = 9;
  world.Step();  // starting: at once, no blend
  EXPECT_EQ(palette->Wave(), 3);
  EXPECT_FLOAT_EQ(sky->horizon.y, 0.8f);
  EXPECT_FLOAT_EQ(palette->Row(7).zenith.x, 0.8f);
  EXPECT_FLOAT_EQ(palette->Row(0).zenith.x, 0.2f);
}

TEST_F(PaletteShiftTest, AGateMidBlendCarriesOnFromWhatIsShown) {
  world.Step();
  manager->currentLevel = 2;
  world.Step(60);
  const float midway = sky->zenith.x;
  manager->currentLevel = 3;
  world.Step();
  EXPECT_NEAR(sky->zenith.x, midway, 0.01f);  // no jump back to wave 2's start or on to wave 3
  world.Step(121);
  EXPECT_FLOAT_EQ(sky->zenith.x, 0.8f);
}

}  // namespace
}  // namespace rollway
