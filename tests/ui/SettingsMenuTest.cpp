/*
 * Opens the settings panel from the start menu and checks that its buttons follow the stored
 * settings, in whether they take presses and in how they look. A test writes a value with
 * Settings::Set, steps a frame so the panel catches up, and then reads the row's buttons.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/Settings.h"
#include "platform/ui/Font.h"
#include "ui/PlayingUiWorld.h"
#include "ui/SettingsMenu.h"

namespace rollway {
namespace {

/// The settings panel opened from the start menu.
class SettingsMenuTest : public testing::PlayingUiWorld {
 protected:
  void SetUp() override {
    // The base loads the scene, so it has to run before Find can look for the menu in it.
    PlayingUiWorld::SetUp();
    Find<SettingsMenu>().Open();
    world.Step();
  }
  platform::Button& ButtonAt(const std::string& path) {
    return *At("Canvas/SettingsUI/Card/" + path).Get<platform::Button>();
  }
};

TEST_F(SettingsMenuTest, MinusAndPlusTakePressesOnlyWhileThereIsAStepToTake) {
  // Mostly the ends of each range, where one of the two buttons must shut: music volume at 0 can
  // only rise, at 100 only fall, and at 50 go either way. A range need not start at 0: tilt
  // sensitivity stops at 25 and anti-aliasing at -1.
  const struct {
    Settings::Id id;
    std::int32_t value;
    bool decrease;
    bool increase;
  } cases[] = {
      {Settings::Id::MusicVolume, 0, false, true},       {Settings::Id::MusicVolume, 50, true, true},
      {Settings::Id::MusicVolume, 100, true, false},     {Settings::Id::TiltSensitivity, 25, false, true},
      {Settings::Id::TiltSensitivity, 300, true, false}, {Settings::Id::DeadZone, 50, true, false},
      {Settings::Id::AntiAliasing, -1, false, true},     {Settings::Id::AntiAliasing, 4, true, false},
  };
  for (const auto& c : cases) {
    // The setting's name also begins its row's name in the scene (MusicVolume, MusicVolumeRow), so
    // the two have to change together.
    const std::string name(Settings::Of(c.id).name);
    SCOPED_TRACE(name + " at " + std::to_string(c.value));
    Settings::Set(c.id, c.value);
    world.Step();
    EXPECT_EQ(ButtonAt(name + "Row/Decrease").interactable, c.decrease);
    EXPECT_EQ(ButtonAt(name + "Row/Increase").interactable, c.increase);
  }
  // At the top, a press on + changes nothing.
  Settings::Set(Settings::Id::MusicVolume, 100);
  world.Step();
  ButtonAt("MusicVolumeRow/Increase").Click();
  EXPECT_EQ(Settings::Get(Settings::Id::MusicVolume), 100);
}

TEST_F(SettingsMenuTest, MinusIsAsLargeAsPlus) {
  // Measures the caption's text as laid out at its own font size, not the button round it.
  const auto widthOf = [this](const std::string& path) {
    const platform::Label& caption = *ButtonAt(path).Caption();
    const auto size = static_cast<int>(caption.fontSize);
    return platform::Font::Default()
        ->LayOut(caption.GetText(), size, {0, 0, 0, 0}, caption.alignment)
        .bounds.width;
  };
  const float minus = widthOf("MusicVolumeRow/Decrease");
  // Two captions that both measured 0 would pass the comparison below.
  EXPECT_GT(minus, 0);
  EXPECT_NEAR(minus, widthOf("MusicVolumeRow/Increase"), 1);
}

TEST_F(SettingsMenuTest, OnAndOffTogglesLookApart) {
  Settings::Set(Settings::Id::Vibration, 1);
  Settings::Set(Settings::Id::InvertSteering, 0);
  Settings::Set(Settings::Id::Muted, 1);
  world.Step();
  const platform::Button& on = ButtonAt("VibrationRow/Toggle");
  const platform::Button& off = ButtonAt("InvertSteeringRow/Toggle");
  ASSERT_EQ(on.Caption()->GetText(), "ON");
  ASSERT_EQ(off.Caption()->GetText(), "OFF");
  EXPECT_NE(on.normalColor, off.normalColor);
  EXPECT_EQ(ButtonAt("MutedRow/Toggle").Caption()->GetText(), "MUTED");
  // The colour tells whether the sound is on, not what is stored: Muted at 1 looks like
  // InvertSteering at 0.
  EXPECT_EQ(ButtonAt("MutedRow/Toggle").normalColor, off.normalColor) << "muted is the sound off";

  ButtonAt("InvertSteeringRow/Toggle").Click();
  world.Step();
  // The reference is to the live button, so `off` now names a toggle that is on.
  EXPECT_EQ(off.Caption()->GetText(), "ON");
  EXPECT_EQ(off.normalColor, on.normalColor) << "turned on, it looks on at once";
}

}  // namespace
}  // namespace rollway
