/*
 * Checks that player settings clamp, reset, steer and apply as intended, through the static
 * Settings calls and the preferences store beneath them. A test writes by Settings::Set or
 * straight to the store under a "Settings." key, then reads back through Get or SteeringTilt.
 * Volumes, vibration and anti-aliasing take effect in the engine's systems when Settings::Apply
 * runs, so those checks call it after each group of changes. Static Settings calls work on the
 * store of the TestWorld that is alive, and fall back to defaults when there is none.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "game/Settings.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Preferences.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using Id = Settings::Id;

// GoogleTest builds a new fixture for each test, so every test here starts with its own world and
// store.
class SettingsTest : public ::testing::Test {
 protected:
  platform::Preferences& Store() { return *world.Engine().GetPreferences(); }
  testing::TestWorld world;
};

TEST_F(SettingsTest, DefaultsUntilSetAndStoredValuesReadWithinTheirRange) {
  EXPECT_EQ(Settings::Get(Id::MusicVolume), 100);
  EXPECT_EQ(Settings::Get(Id::Vibration), 1);
  EXPECT_EQ(Settings::Get(Id::InvertSteering), 0);
  struct Case {
    Id id;
    std::int32_t stored, read;
  };
  // Out-of-range numbers read as the nearest end, so sensitivity 0 reads 25. Anti-aliasing has
  // steps: 1 reads as 2 and 3 as 4, the next step up, while -7 stops at -1.
  const Case cases[] = {
      {Id::MusicVolume, 1000, 100}, {Id::EffectsVolume, -5, 0}, {Id::TiltSensitivity, 0, 25},
      {Id::DeadZone, 30, 30},       {Id::AntiAliasing, 3, 4},   {Id::AntiAliasing, 1, 2},
      {Id::AntiAliasing, -7, -1},   {Id::AntiAliasing, 0, 0},   {Id::Muted, 7, 1}};
  for (const Case& c : cases) {
    // Writing under the raw key goes round Settings::Set, so the limit has to be applied by Get.
    const std::string key = "Settings." + std::string(Settings::Of(c.id).name);
    ASSERT_TRUE(Store().SetInt(key, c.stored));
    EXPECT_EQ(Settings::Get(c.id), c.read) << key << " stored as " << c.stored;
  }
  ASSERT_TRUE(Settings::Set(Id::EffectsVolume, 250));
  // The fallback of -1 lies outside the range, so a key that was not written would show up here.
  EXPECT_EQ(Store().GetInt("Settings.EffectsVolume", -1), 100) << "a set is stored within its range";
}

TEST_F(SettingsTest, ResettingTheSettingsKeepsTheProgressAndResettingTheProgressKeepsTheSettings) {
  GlobalValue::SetStoreDiamond(1234);
  GlobalValue::UnlockBall(5);
  Settings::Set(Id::MusicVolume, 30);
  Settings::Set(Id::InvertSteering, 1);

  ASSERT_TRUE(Settings::ResetAll(Store()));
  EXPECT_EQ(Settings::Get(Id::MusicVolume), 100);
  EXPECT_EQ(Settings::Get(Id::InvertSteering), 0);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 1234);
  EXPECT_TRUE(GlobalValue::isBallUnlocked(5));

  // ResetAll has put the volume back to 100. It needs a value other than the default again, or the
  // last check could not tell kept from reset.
  Settings::Set(Id::MusicVolume, 30);
  ASSERT_TRUE(Settings::ResetProgress(Store()));
  // Reset progress reads 100 diamonds, not 0.
  EXPECT_EQ(GlobalValue::StoreDiamond(), 100);
  EXPECT_FALSE(GlobalValue::isBallUnlocked(5));
  EXPECT_EQ(Settings::Get(Id::MusicVolume), 30);
}

TEST_F(SettingsTest, SteeringFromTheCentreBeyondTheDeadZoneScaledAndInverted) {
  struct Case {
    std::int32_t centre, deadZone, sensitivity, invert;
    float tilt, steer;
  };
  // The centre counts in thousandths of tilt, the dead zone in hundredths, and sensitivity in
  // percent. Centre 200 turns -0.1 into -0.1 - 0.2 = -0.3. Dead zone 10 takes 0.1 off the size of
  // -0.3 and leaves -0.2.
  const Case cases[] = {
      {0, 0, 100, 0, 0.4f, 0.4f},      // the designed steering
      {200, 0, 100, 0, 0.2f, 0.0f},    // held at the set centre: level
      {200, 0, 100, 0, -0.1f, -0.3f},  // left of the centre
      {0, 10, 100, 0, 0.05f, 0.0f},    // inside the dead zone
      {0, 10, 100, 0, -0.3f, -0.2f},   // beyond it, from its edge
      {0, 0, 200, 0, 0.3f, 0.6f},      // twice as sensitive
      {0, 0, 100, 1, 0.3f, -0.3f},     // inverted
  };
  for (const Case& c : cases) {
    // One world serves the whole loop, so all four settings are written each time; otherwise a
    // value from the case before would carry over.
    Settings::Set(Id::TiltCentre, c.centre);
    Settings::Set(Id::DeadZone, c.deadZone);
    Settings::Set(Id::TiltSensitivity, c.sensitivity);
    Settings::Set(Id::InvertSteering, c.invert);
    EXPECT_NEAR(Settings::SteeringTilt(c.tilt), c.steer, 1e-5f)
        << "centre " << c.centre << " dead zone " << c.deadZone << " sensitivity " << c.sensitivity;
  }
  ASSERT_TRUE(Settings::SetCentre({-0.25f, 0, -0.9f}));
  // The x part becomes the centre: -0.25 times 1000 is -250.
  EXPECT_EQ(Settings::Get(Id::TiltCentre), -250);
  EXPECT_FALSE(Settings::SetCentre({std::nanf(""), 0, -1}));
}

TEST_F(SettingsTest, SteeringFollowsEveryWayTheStoreChanges) {
  ASSERT_TRUE(Settings::Set(Id::InvertSteering, 1));
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), -0.5f);
  // This change and the SetInt and DeleteAll below do not pass through Settings, so steering must
  // notice changes in the store itself.
  ASSERT_TRUE(Store().DeleteKey("Settings.InvertSteering"));
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), 0.5f) << "a removed setting reads its default";
  ASSERT_TRUE(Store().SetInt("Settings.TiltSensitivity", 50));
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), 0.25f) << "a value written to the store directly";
  ASSERT_TRUE(Settings::ResetAll(Store()));
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), 0.5f);
  ASSERT_TRUE(Settings::Set(Id::InvertSteering, 1));
  ASSERT_TRUE(Store().DeleteAll());
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), 0.5f);
}

TEST(SettingsStoresTest, SteeringIsNeverTakenFromAnEarlierStore) {
  {
    testing::TestWorld first;
    ASSERT_TRUE(Settings::Set(Id::InvertSteering, 1));
    ASSERT_TRUE(Settings::Set(Id::DeadZone, 20));
    // 0.5 less the dead zone of 0.2 is 0.3, and inversion makes it -0.3. Both settings must be
    // gone once this world ends.
    EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), -0.3f);
  }
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), 0.5f) << "no store: the defaults";
  testing::TestWorld second;  // a new store, perhaps where the first one lived in memory
  EXPECT_FLOAT_EQ(Settings::SteeringTilt(0.5f), 0.5f);
}

TEST_F(SettingsTest, ApplyingSetsTheVolumesVibrationAndAntiAliasing) {
  Settings::Set(Id::MusicVolume, 40);
  world.Engine().LoadScene(kPlayingScene);
  world.Step(2);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), SoundManager::Instance->musicsGameVolume * 0.4f)
      << "the stored volume is in force once the scene has started its music";
  auto& app = *world.Engine().GetSystem<platform::AppServices>();
  const float designed = SoundManager::Instance->musicsGameVolume;
  Settings::Set(Id::MusicVolume, 50);
  Settings::Set(Id::EffectsVolume, 25);
  Settings::Set(Id::Vibration, 0);
  Settings::Apply(world.Engine());
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), designed * 0.5f);
  // The product of two SoundVolume factors is compared: for a setting of 25 each factor is 0.5,
  // and 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(SoundManager::SoundVolume() * SoundManager::SoundVolume(), 0.25f) << "an effect's gain";
  EXPECT_FALSE(app.VibrationEnabled());

  auto& render = *world.Engine().GetSystem<platform::RenderSettings>();
  render.SetAntialiasing(platform::Antialiasing::X2);  // as --antialias 2 asks
  Settings::Apply(world.Engine());
  // With nothing stored for anti-aliasing, Apply leaves the choice made on the renderer alone.
  EXPECT_EQ(render.ChosenAntialiasing(), platform::Antialiasing::X2) << "no choice of the player's yet";
  Settings::Set(Id::AntiAliasing, 0);
  Settings::Apply(world.Engine());
  EXPECT_EQ(render.ChosenAntialiasing(), platform::Antialiasing::Off);
  // A stored -1 is not the same as no stored value: it makes Apply clear the renderer's choice.
  Settings::Set(Id::AntiAliasing, -1);
  Settings::Apply(world.Engine());
  EXPECT_EQ(render.ChosenAntialiasing(), std::nullopt) << "back to the renderer's own choice";

  // The volumes of 50 and 25 are still stored, so the zeros below come from muting alone.
  Settings::Set(Id::Muted, 1);
  Settings::Apply(world.Engine());
  EXPECT_EQ(SoundManager::MusicVolume(), 0);
  EXPECT_EQ(SoundManager::SoundVolume(), 0);
}

}  // namespace
}  // namespace rollway
