#include <gtest/gtest.h>

#include <string>

#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using platform::Rect;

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
  ASSERT_GT(top, 10);
  ASSERT_GT(bottom, 10);
  EXPECT_GT(topGreen / static_cast<float>(top), bottomGreen / static_cast<float>(bottom) + 40)
      << "yellow above, orange below";
}

}  // namespace
}  // namespace rollway
