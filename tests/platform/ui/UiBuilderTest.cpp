/*
 * Checks what UiBuilder puts on a canvas, with the engine, the call counter and the tap helper
 * that the UiTest fixture supplies. Each test asks the builder for controls and then reads back
 * their rectangles, colours or captions. Rectangles are read only after world.Step() or an
 * explicit LayOut, since it is a layout that places the controls. Presses go through Tap, which
 * also runs the frame that delivers them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiBuilder.h"

namespace platform::testing {
namespace {

class UiBuilderTest : public UiTest {
 protected:
  UiBuilder builder{world.Engine()};
};

TEST_F(UiBuilderTest, ControlsHangFromTheirParentAndAreReachedByTheirPaths) {
  Panel& menu = builder.AddPanel(*canvasObject, "Menu", {0.5f, 0.5f}, {0, 0}, {600, 400}, {0, 0, 0, 1});
  // The anchor also serves as the pivot, so Play's bottom-right corner lies 20 units in from the
  // menu's: 940 - 20 - 200 = 720 and 560 - 20 - 80 = 460.
  Button& play = builder.AddButton(menu.Owner(), "Play", {1, 1}, {-20, -20}, {200, 80}, {0.2f, 0.5f, 0.9f, 1},
                                   "PLAY", 40, "Clicks.AddMany", "5");
  Label& note = builder.AddLabel(menu.Owner(), "Note", {0, 0}, {10, 10}, {300, 40}, 24, "hello",
                                 TextAnchor::MiddleLeft);
  world.Step();

  EXPECT_EQ(world.Engine().FindObject("Canvas/Menu/Play"), &play.Owner());
  // Fatal on failure, because the next lines dereference the caption.
  ASSERT_NE(play.Caption(), nullptr);
  EXPECT_EQ(play.Caption()->Owner().Path(), "Canvas/Menu/Play/Label");
  EXPECT_EQ(play.Caption()->GetText(), "PLAY");
  EXPECT_EQ(play.Caption()->fontSize, 40);
  // The menu spans 340..940 x 160..560 on the 1280 × 720 screen: Play sits in its bottom-right
  // corner, the note in its top-left.
  EXPECT_EQ(play.ScreenRect(), (Rect{720, 460, 200, 80}));
  EXPECT_EQ(note.ScreenRect(), (Rect{350, 170, 300, 40}));
  EXPECT_EQ(note.GetText(), "hello");
  EXPECT_EQ(note.alignment, TextAnchor::MiddleLeft);
  EXPECT_TRUE(note.shadow);

  // The middle of Play: 720 + 200 / 2 and 460 + 80 / 2.
  Tap({820, 500});
  EXPECT_EQ(clicks->count, 5) << "the button's action, with its argument";

  Button& blank = builder.AddButton(menu.Owner(), "Blank", {0.5f, 0.5f}, {0, 0}, {100, 40}, {1, 1, 1, 1}, "",
                                    0, "Clicks.Add");
  EXPECT_EQ(blank.Caption(), nullptr) << "no caption asked for, none made";
}

TEST_F(UiBuilderTest, AScreenCoversItsParentWhateverItsShapeAndTakesThePresses) {
  // Lies under the point tapped below, so a press that got past the screen would raise the count.
  WiredButton("Under", {0.5f, 0.5f});
  Panel& screen = builder.AddScreen(*canvasObject, "Dialog", {0, 0, 0, 0});
  world.Step();
  EXPECT_EQ(screen.ScreenRect(), (Rect{0, 0, 1280, 720}));
  EXPECT_EQ(screen.cornerRadius, 0);
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 0) << "a clear screen still takes the press";

  ui->LayOut({1080, 2340});
  EXPECT_EQ(screen.ScreenRect(), (Rect{0, 0, 1080, 2340})) << "a portrait phone's screen";
}

TEST_F(UiBuilderTest, AButtonIsDarkerWhileHeldLighterWhileFocusedAndDullWhileOff) {
  Button& button = builder.AddButton(*canvasObject, "B", {0.5f, 0.5f}, {0, 0}, {100, 40},
                                     {0.5f, 0.4f, 0.2f, 0.8f}, "B", 20, "Clicks.Add");
  EXPECT_EQ(button.normalColor, glm::vec4(0.5f, 0.4f, 0.2f, 0.8f));
  // Red, green and blue only: alpha goes from 0.8 to 1 in both derived colours and is checked on
  // its own below.
  for (int c = 0; c < 3; ++c) {
    EXPECT_LT(button.pressedColor[c], button.normalColor[c]) << "channel " << c;
    EXPECT_GT(button.focusedColor[c], button.normalColor[c]) << "channel " << c;
    EXPECT_LT(button.focusedColor[c], 1) << "lighter, not white";
  }
  EXPECT_EQ(button.pressedColor.a, 1);
  EXPECT_EQ(button.focusedColor.a, 1);

  // Off, a green button stays green, darker and duller, so that it is not taken for a grey one.
  UiBuilder::Colour(button, {0.12f, 0.45f, 0.23f, 1});
  const glm::vec4 off = button.disabledColor;
  EXPECT_EQ(off.a, 1) << "opaque, whatever lies under it";
  EXPECT_GT(off.g, off.r);
  EXPECT_GT(off.g, off.b);
  EXPECT_LT(off.g, 0.45f);
  EXPECT_LT(off.g - off.r, 0.45f - 0.12f) << "duller";
}

}  // namespace
}  // namespace platform::testing
