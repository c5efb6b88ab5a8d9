/*
 * Checks that panels are opaque by drawing the same moment twice, once with the panel beneath a
 * card active and once with it inactive. Any pixel that changes inside the card's rectangle means
 * that the lower panel shows through.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "support/TestWorld.h"
#include "ui/SettingsMenu.h"

namespace rollway {
namespace {

using platform::Image;
using platform::Rect;

/// The Playing scene's panels, drawn.
class PanelRenderTest : public platform::testing::RenderTestOn<testing::TestWorld> {
 protected:
  void SetUp() override {
    RenderTestOn::SetUp();
    // Cleared before the load because it is global and could still be set from an earlier test.
    GlobalValue::restartAndStartGameImmediately = false;
    GetEngine().LoadScene(kPlayingScene);
    world.Step(2);
  }
  platform::GameObject& At(const std::string& path) { return *GetEngine().FindObject(path); }
  /// The pixels inside the control's rectangle, less a margin for its rounded corners, that differ
  /// between two pictures.
  int Differing(const Image& a, const Image& b, const std::string& path) {
    // Laid out at the picture's size, so that the rectangle is in the same pixels as the images.
    GetEngine().GetSystem<platform::UiSystem>()->LayOut(kSize);
    const Rect rect = At(path).Get<platform::Widget>()->ScreenRect();
    int differing = 0;
    // A control at x 10 and 100 wide is compared over columns 16 to 103. One 12 pixels wide or
    // less has nothing to compare and gives 0.
    for (int y = static_cast<int>(rect.y) + 6; y < static_cast<int>(rect.y + rect.height) - 6; ++y) {
      for (int x = static_cast<int>(rect.x) + 6; x < static_cast<int>(rect.x + rect.width) - 6; ++x) {
        if (a.Pixel(x, y) != b.Pixel(x, y)) ++differing;
      }
    }
    return differing;
  }
};

TEST_F(PanelRenderTest, ACardHidesWhatLiesUnderIt) {
  struct Case {
    const char* open;
    const char* card;
    const char* under;
  };
  const Case cases[] = {
      {"AskResetProgress", "Canvas/SettingsUI/ConfirmResetUI/Card", "Canvas/SettingsUI/Card"},
      {"Open", "Canvas/SettingsUI/Card", "Canvas/StartMenu"},
  };
  SettingsMenu& settings = *GetEngine().FindComponent<SettingsMenu>();
  settings.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    if (std::string(c.open) == "AskResetProgress") settings.AskResetProgress();
    world.Step();
    const Image over = Draw();
    At(c.under).SetActive(false);
    const Image alone = Draw();
    // Must be active again for the next pass: the panel hidden in the first case is the card
    // examined in the second.
    At(c.under).SetActive(true);
    EXPECT_EQ(Differing(over, alone, c.card), 0) << "what lies under the card shows through it";
    settings.CancelResetProgress();
  }
}

}  // namespace
}  // namespace rollway
