/*
 * Checks the frame time readout from its text and font size up to what it draws, and the display
 * settings that the same component applies. Nothing is rendered: the engine dispatches an overlay,
 * which collects labels and rectangles as commands, and the tests read those back. Where the real
 * extent of a text matters, the default font lays it out again with the label's own size, box and
 * alignment.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/FPSDisplay.h"
#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/core/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

// A sixtieth of a second is 16.67 ms, shown as 16.7. A frame time of zero, for which no rate can
// be worked out, reads as 0 fps. The font sizes agree with 2 % of the given length cut to whole
// pixels: 21.6 becomes 21 and 14.4 becomes 14.
TEST(FPSDisplayTest, TheReadoutShowsMillisecondsAndRoundedFramesPerSecond) {
  EXPECT_EQ(FPSDisplay::ReadoutText(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::ReadoutText(0.05f), "50.0 ms (20 fps)");
  EXPECT_EQ(FPSDisplay::ReadoutText(0), "0.0 ms (0 fps)");
  EXPECT_EQ(FPSDisplay::FontSizeFor(1080), 21);
  EXPECT_EQ(FPSDisplay::FontSizeFor(720), 14);
}

TEST(FPSDisplayTest, AppliesTheDisplaySettingsOnceEvenWithoutTheReadout) {
  testing::TestWorld world;
  auto& display = world.Engine().CreateObject("Display").Add<FPSDisplay>();
  display.showInfor = false;
  display.resolution = {1920.7f, 1080.2f};
  display.setFPS = 30;
  // Several frames, so that settings applied in every frame would leave more than the one request
  // expected below.
  world.Step(3);
  auto& app = *world.Engine().GetSystem<platform::AppServices>();
  const auto& requests = app.Headless()->ResolutionRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size, glm::ivec2(1920, 1080));  // whole pixels
  EXPECT_TRUE(requests[0].fullScreen);
  EXPECT_EQ(app.TargetFrameRate(), 30);
  EXPECT_FALSE(app.Headless()->ScreenSleepAllowed());
}

TEST(FPSDisplayTest, SettlesOnTheFrameTimeAndDrawsOnlyWhenAsked) {
  testing::TestWorld world;
  auto& display = world.Engine().CreateObject("Display").Add<FPSDisplay>();
  // The readout is smoothed over frames, so it gets 240 of them to come within a tenth of a
  // millisecond of the steady frame time.
  world.Step(240);
  EXPECT_NEAR(display.SmoothedFrameTime(), 1.0f / 60, 1e-4f);
  EXPECT_EQ(&display.Owner().GetScene(), &world.Engine().KeptScene());  // lives across loads

  platform::Overlay overlay({1920, 1080});
  world.Engine().DispatchOverlay(overlay);
  ASSERT_EQ(overlay.Labels().size(), 2u);
  EXPECT_EQ(overlay.Labels()[0]->text, "16.7 ms (60 fps)");
  EXPECT_EQ(overlay.Labels()[0]->style.fontSize, 21);
  EXPECT_EQ(overlay.Labels()[0]->rect.height, 21);
  EXPECT_EQ(overlay.Labels()[1]->rect.x, 250);

  // A banner along the top would hide it: it comes down below.
  auto& ui = *world.Engine().GetSystem<platform::UiSystem>();
  // Stands in for a banner 108 pixels high at the top. Both labels have to move, not just the
  // first.
  ui.SetInsetsFrom([](glm::ivec2) { return platform::ScreenInsets{108, 0, 0, 0}; });
  overlay.Reset({1920, 1080});
  world.Engine().DispatchOverlay(overlay);
  ASSERT_EQ(overlay.Labels().size(), 2u);
  EXPECT_EQ(overlay.Labels()[0]->rect.y, 108);
  EXPECT_EQ(overlay.Labels()[1]->rect.y, 108);
  ui.SetInsetsFrom(nullptr);

  // The switch is looked at on each draw: turning it off after two draws leaves the next overlay
  // without labels.
  display.showInfor = false;
  overlay.Reset({1920, 1080});
  world.Engine().DispatchOverlay(overlay);
  EXPECT_TRUE(overlay.Labels().empty());
}

TEST(FPSDisplayTest, TheTwoLabelsShowTheFramesSizeAndNeverOverlapNorRunOffTheScreen) {
  testing::TestWorld world;
  world.Engine().CreateObject("Display").Add<FPSDisplay>();
  world.Step(2);  // the slowest readout, the widest text
  const std::shared_ptr<platform::Font> font = platform::Font::Default();
  ASSERT_TRUE(font);
  // The narrow, tall screens are the hard ones, as the two texts have the least width to share
  // there.
  for (const glm::ivec2 screen :
       {glm::ivec2(1280, 720), glm::ivec2(1080, 2340), glm::ivec2(720, 1600), glm::ivec2(600, 2400)}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    platform::Overlay overlay(screen);
    world.Engine().DispatchOverlay(overlay);
    ASSERT_EQ(overlay.Labels().size(), 2u);
    // The frame drawn, whatever the display's own mode (the headless display's is 1920x1080).
    EXPECT_EQ(overlay.Labels()[1]->text, fmt::format("{}x{}", screen.x, screen.y));
    std::vector<platform::Rect> boxes;
    for (const platform::Overlay::Command* label : overlay.Labels()) {
      // A label's rectangle is only the box it is laid out in, so the overlap is judged by the
      // bounds of the text itself.
      boxes.push_back(
          font->LayOut(label->text, label->style.ResolvedFontSize(), label->rect, label->style.alignment)
              .bounds);
      EXPECT_LE(boxes.back().x + boxes.back().width, static_cast<float>(screen.x)) << label->text;
    }
    // Side by side or one above the other will both do, which leaves the layout free to stack the
    // labels on a narrow screen.
    const bool apart =
        boxes[0].x + boxes[0].width <= boxes[1].x || boxes[0].y + boxes[0].height <= boxes[1].y;
    EXPECT_TRUE(apart) << overlay.Labels()[0]->text << " and " << overlay.Labels()[1]->text;
  }
  // Each label on a pale plate that covers its text, so that it reads over a dark card as over the
  // sky: at 4.5:1 or more over black and over white.
  const auto luminance = [](glm::vec3 c) {
    // Undoes the sRGB curve before the channels are weighted, as relative luminance is defined on
    // linear light.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  platform::Overlay drawn({1280, 720});
  world.Engine().DispatchOverlay(drawn);
  const auto& commands = drawn.Commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != platform::Overlay::Command::Kind::Label) continue;
    SCOPED_TRACE(commands[i].text);
    ASSERT_GT(i, 0u);
    // Commands are drawn in order, so a plate right before its label lies directly beneath the
    // text. Anything added between the two breaks this pairing.
    const platform::Overlay::Command& plate = commands[i - 1];
    ASSERT_EQ(plate.kind, platform::Overlay::Command::Kind::Rect);
    const platform::Rect text = font->LayOut(commands[i].text, commands[i].style.ResolvedFontSize(),
                                             commands[i].rect, commands[i].style.alignment)
                                    .bounds;
    EXPECT_LE(plate.rect.x, text.x);
    EXPECT_GE(plate.rect.x + plate.rect.width, text.x + text.width);
    EXPECT_LE(plate.rect.y, text.y);
    EXPECT_GE(plate.rect.y + plate.rect.height, text.y + text.height);
    const float ink = luminance(glm::vec3(commands[i].style.color));
    for (const glm::vec3 under : {glm::vec3(0), glm::vec3(1)}) {
      // The plate may be translucent, so it is blended over the darkest and the lightest
      // background. White at 0.8 over black, for instance, gives a grey of 0.8.
      const float back = luminance(glm::mix(under, glm::vec3(plate.color), plate.color.a));
      // The contrast ratio puts the lighter one on top, so it holds for dark ink on a pale plate
      // as well as the reverse; it runs from 1 to 21.
      EXPECT_GE((std::max(back, ink) + 0.05f) / (std::min(back, ink) + 0.05f), 4.5f);
    }
  }

  // Upright or on its side, a phone shows the readout at one size.
  const auto sizeOn = [&world](glm::ivec2 screen) {
    platform::Overlay overlay(screen);
    world.Engine().DispatchOverlay(overlay);
    return overlay.Labels().at(0)->style.fontSize;
  };
  // A size taken from the height alone would more than double between these two screens.
  EXPECT_EQ(sizeOn({1080, 2340}), sizeOn({2340, 1080}));
}

}  // namespace
}  // namespace rollway
