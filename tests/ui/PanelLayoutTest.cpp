#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "game/GlobalValue.h"
#include "platform/ads/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "ui/ActionButton.h"
#include "ui/AskingContinueUI.h"
#include "ui/BallItemPresent.h"
#include "ui/PauseMenu.h"
#include "ui/PlayingUiWorld.h"
#include "ui/SettingsMenu.h"
#include "ui/ShopControllerUI.h"

namespace rollway {
namespace {

using platform::Rect;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const glm::ivec2 kScreens[] = {{1280, 720}, {1080, 2340}, {2560, 1080}};

std::string Named(glm::ivec2 screen) { return std::to_string(screen.x) + "x" + std::to_string(screen.y); }

/// Every panel of the Playing scene opened in turn, with the start menu's banner at the top, laid out
/// on a wide, a portrait and an ultra-wide screen.
class PanelLayoutTest : public testing::PlayingUiWorld {
 protected:
  platform::UiSystem& Ui() { return *world.Engine().GetSystem<platform::UiSystem>(); }

  struct PanelState {
    const char* name;
    std::function<void()> open;
  };
  std::vector<PanelState> States() {
    return {
        {"the start menu", [] {}},
        {"the settings", [this] { Find<SettingsMenu>().Open(); }},
        {"the reset question", [this] { Find<SettingsMenu>().AskResetProgress(); }},
        {"the shop",
         [this] {
           Find<SettingsMenu>().Close();
           Menu().OpenShop();
         }},
        {"the shop on a locked ball", [this] { Find<ShopControllerUI>().Next(); }},
        {"the free diamonds", [this] { Menu().ShowAskWatchRewardedVideo(); }},
        {"the HUD",
         [this] {
           Menu().HideAskWatchRewardedVideo();
           Menu().CloseShop();
           world.Step();
           Menu().Play();
         }},
        {"the HUD with a shield running, none left and no magnets",
         [this] {
           GlobalValue::SetStoreShield(1);
           GlobalValue::SetStoreMagnet(0);
           world.Step();
           Find<ActionButton>().Fire(PowerUpKind::Shield);
         }},
        {"the pause card", [this] { Find<PauseMenu>().Pause(); }},
        {"the continue prompt",
         [this] {
           Find<PauseMenu>().Resume();
           GameOver();
         }},
        {"the game-over panel", [this] { Find<AskingContinueUI>().Skip(); }},
    };
  }
};

TEST_F(PanelLayoutTest, EveryPanelFitsTheScreenAndKeepsClearOfTheBanner) {
  world.Seconds(1);  // the banner has loaded, and a video for the free diamonds
  for (const PanelState& state : States()) {
    state.open();
    world.Step();
    for (const glm::ivec2 screen : kScreens) {
      SCOPED_TRACE(std::string(state.name) + " on " + Named(screen));
      const Rect banner =
          platform::BannerRect(platform::BannerPosition::Top, platform::BannerSize::FullWidth, screen);
      ASSERT_EQ(Ui().InsetsFor(screen).top, banner.height) << "the banner is up";
      Ui().LayOut(screen);
      int controls = 0;
      for (const platform::UiSystem::Entry& entry : Ui().Entries()) {
        const platform::Widget& widget = *entry.widget;
        // Full-screen layers (the HUD, the start menu, the shop's, a dimmer) are not controls one reads
        // or presses.
        if (widget.anchorMin == glm::vec2(0, 0) && widget.anchorMax == glm::vec2(1, 1)) continue;
        const std::string kind = widget.KindName();
        if (kind != "button" && kind != "label") continue;
        ++controls;
        const Rect rect = entry.screenRect;
        const std::string path = widget.Owner().Path();
        EXPECT_GE(rect.x, -0.5f) << path << " runs off the left edge";
        EXPECT_LE(rect.x + rect.width, static_cast<float>(screen.x) + 0.5f)
            << path << " runs off the right edge";
        EXPECT_FALSE(Overlap(rect, banner)) << path << " is under the banner";
      }
      EXPECT_GT(controls, 2);
    }
  }
}

TEST_F(PanelLayoutTest, TheInterfaceScalesByTheScreensShorterSide) {
  // A phone held upright shows the interface as large as held sideways, not shrunk to fit 1280 units
  // across its 1080 pixels.
  const platform::Canvas& canvas = *At("Canvas").Get<platform::Canvas>();
  const struct {
    glm::ivec2 screen;
    float scale;
  } cases[] = {
      {{1280, 720}, 1}, {{720, 1280}, 1}, {{1080, 2340}, 1.5f}, {{2340, 1080}, 1.5f}, {{2560, 1080}, 1.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(canvas.ScaleFor(c.screen), c.scale) << Named(c.screen);
}

}  // namespace
}  // namespace rollway
