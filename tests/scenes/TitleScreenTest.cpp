/*
 * Loads the playing scene with its start menu up and judges the picture by geometry and by pixels.
 * The first fixture projects the ball to a screen rectangle and compares it with the rectangles
 * the UI system lays out for the same screen size. The second draws one frame with just the title
 * active and classifies the pixels inside its rectangle. Both clear the restart flag before
 * loading, because with it set the scene would skip the menu.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/ScreenBounds.h"
#include "platform/render/WorldBender.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using platform::Rect;

// The comparisons are strict, so rectangles that merely touch do not overlap: with x 0 and width
// 10 against x 10, the test 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The start menu as a player first meets it.
class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalValue::restartAndStartGameImmediately = false;
    engine().LoadScene(kPlayingScene);
    world.Step(2);
  }
  platform::Engine& engine() { return world.Engine(); }
  /// Where the ball shows on a screen of `size`.
  std::optional<Rect> BallOnScreen(glm::ivec2 size) {
    // The ball, its renderer and the camera are dereferenced unchecked, so the scene has to be
    // loaded before this is called.
    return platform::ScreenBounds::Of(
        *engine().FindObject("Ball")->Get<platform::MeshRenderer>(),
        *engine().FindComponent<platform::Camera>(), glm::vec2(size),
        platform::WorldBend::Of(engine().FindComponent<platform::WorldBender>()), engine().Drawn());
  }

  testing::TestWorld world;
};

TEST_F(TitleScreenTest, TheBallShowsClearOfEveryControlOnScreensOfEveryShape) {
  platform::UiSystem& ui = *engine().GetSystem<platform::UiSystem>();
  // The camera swings round the ball while the menu shows: at its start, on its way and at its widest.
  for (const float seconds : {0.0f, 5.0f, 7.0f}) {
    // The waits add up: the ball is measured 0, 5 and then 12 seconds after SetUp's two frames.
    world.Seconds(seconds);
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1080, 2340), glm::ivec2(2560, 1080)}) {
      SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y << " after " << seconds << " s more");
      const std::optional<Rect> ball = BallOnScreen(size);
      ASSERT_TRUE(ball.has_value());
      EXPECT_GE(ball->x, 0);
      EXPECT_GE(ball->y, 0);
      EXPECT_LE(ball->x + ball->width, static_cast<float>(size.x));
      EXPECT_LE(ball->y + ball->height, static_cast<float>(size.y));
      // The floor scales with the screen: more than 72 pixels on a height of 720, more than 234 on
      // one of 2340.
      EXPECT_GT(ball->height, static_cast<float>(size.y) * 0.1f) << "large enough to see its skin";
      // Laid out for the size the ball was projected to, so both sets of rectangles are in the
      // same pixels.
      ui.LayOut(size);
      int drawn = 0;
      for (const platform::UiSystem::Entry& entry : ui.Entries()) {
        // A clear panel only groups its controls: nothing of it is drawn.
        const auto* panel = dynamic_cast<const platform::Panel*>(entry.widget);
        if (panel != nullptr && panel->color.a == 0) continue;
        ++drawn;
        EXPECT_FALSE(Overlap(*ball, entry.screenRect)) << entry.widget->Owner().Path() << " covers the ball";
      }
      // Without this count an empty layout would pass, since the loop above would have nothing to
      // compare.
      EXPECT_GT(drawn, 5) << "the menu's controls were laid out";
    }
  }
}

/// The title drawn over the world, alone of the menu's controls.
class TitleLookTest : public platform::testing::RenderTestOn<testing::TestWorld> {};

TEST_F(TitleLookTest, TheTitleIsOutlinedAndShadesFromYellowToOrange) {
  GlobalValue::restartAndStartGameImmediately = false;
  GetEngine().LoadScene(kPlayingScene);
  world.Step(2);
  platform::Transform& menu = GetEngine().FindObject("Canvas/StartMenu")->GetTransform();
  for (std::size_t i = 0; i < menu.ChildCount(); ++i) {
    platform::GameObject& control = menu.Child(i)->Owner();
    control.SetActive(control.Name() == "Title");
  }
  const platform::Image image = Draw();
  GetEngine().GetSystem<platform::UiSystem>()->LayOut(kSize);
  const Rect title = GetEngine().FindObject("Canvas/StartMenu/Title")->Get<platform::Widget>()->ScreenRect();

  // Green is left out of the test because it is what tells the yellow from the orange further
  // down.
  auto fill = [](glm::u8vec4 p) { return p.r > 200 && p.b < 120; };
  auto outline = [](glm::u8vec4 p) { return p.r < 80 && p.g < 60 && p.b < 70; };
  int outlined = 0, filled = 0;
  float topGreen = 0, bottomGreen = 0;
  int top = 0, bottom = 0;
  const float middle = title.y + title.height / 2;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.height); ++y) {
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x) {
      const glm::u8vec4 p = image.Pixel(x, y);
      if (outline(p)) ++outlined;
      if (!fill(p)) continue;
      ++filled;
      // Rows within two pixels of the middle count as filled but join neither half. A title at y
      // 100 with height 40 has its middle at 120, so rows 118 to 122 are left out.
      if (static_cast<float>(y) < middle - 2) {
        topGreen += p.g;
        ++top;
      } else if (static_cast<float>(y) > middle + 2) {
        bottomGreen += p.g;
        ++bottom;
      }
    }
  }
  ASSERT_GT(filled, 100) << "the lettering is drawn";
  EXPECT_GT(outlined, filled / 3) << "a dark outline rings the letters";
  // These two assertions also keep the divisions below from dividing by zero.
  ASSERT_GT(top, 10);
  ASSERT_GT(bottom, 10);
  EXPECT_GT(topGreen / static_cast<float>(top), bottomGreen / static_cast<float>(bottom) + 40)
      << "yellow above, orange below";
}

}  // namespace
}  // namespace rollway
