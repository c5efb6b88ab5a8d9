#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/GlobalValue.h"
#include "platform/ads/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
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

/// The share of light a colour as written to the screen (sRGB) sends, 0 to 1 (WCAG 2's relative
/// luminance).
float Luminance(glm::vec3 srgb) {
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

/// How much lighter the lighter colour is, 1 to 21; text reads at 4.5 and up.
float Contrast(glm::vec3 a, glm::vec3 b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec3 Over(glm::vec4 top, glm::vec3 below) { return glm::mix(below, glm::vec3(top), top.a); }

/// What a control paints over its rectangle in each look it can take now: a button in its state
/// (and, taking input, held or focused too), a dial part way round with and without its colour
/// where the text is. None for a control that paints nothing of its own.
std::vector<std::optional<glm::vec4>> Paints(const platform::Widget& widget) {
  if (const auto* button = dynamic_cast<const platform::Button*>(&widget)) {
    if (!button->interactable) return {button->disabledColor};
    return {button->normalColor, button->pressedColor, button->focusedColor};
  }
  if (const auto* picture = dynamic_cast<const platform::Picture*>(&widget)) {
    if (picture->texture || picture->color.a <= 0 || picture->fillAmount <= 0) return {};
    if (picture->fillAmount >= 1) return {picture->color};
    return {picture->color, std::nullopt};
  }
  if (const auto* panel = dynamic_cast<const platform::Panel*>(&widget)) {
    if (panel->color.a > 0) return {panel->color};
  }
  return {};
}

/// Every colour the screen can show behind a point of `label`, from the controls drawn before it;
/// none if some of them let the world show through.
std::optional<std::vector<glm::vec3>> Behind(const std::vector<platform::UiSystem::Entry>& entries,
                                             std::size_t label) {
  const glm::vec2 at = entries[label].screenRect.Center();
  std::vector<std::vector<std::optional<glm::vec4>>> layers;  // top first
  bool opaque = false;
  for (std::size_t i = label; i-- > 0 && !opaque;) {
    const Rect& r = entries[i].screenRect;
    if (at.x < r.x || at.y < r.y || at.x > r.x + r.width || at.y > r.y + r.height) continue;
    auto paints = Paints(*entries[i].widget);
    if (paints.empty()) continue;
    for (auto& paint : paints) {
      if (paint) paint->a *= entries[i].widget->alpha;
    }
    opaque = std::all_of(paints.begin(), paints.end(), [](const auto& p) { return p && p->a >= 0.999f; });
    layers.push_back(std::move(paints));
  }
  if (!opaque) return std::nullopt;
  std::vector<glm::vec3> colours{glm::vec3(0)};
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    std::vector<glm::vec3> next;
    for (const glm::vec3& below : colours) {
      for (const auto& paint : *layer) next.push_back(paint ? Over(*paint, below) : below);
    }
    colours = std::move(next);
  }
  return colours;
}

/// The object a control hangs from.
const platform::GameObject* HolderOf(const platform::Widget& widget) {
  const platform::Transform* parent = widget.Owner().GetTransform().Parent();
  return parent != nullptr ? &parent->Owner() : nullptr;
}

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

TEST_F(PanelLayoutTest, EveryTextStandsOutFromWhatIsBehindIt) {
  // At least 4.5:1 (WCAG 2's level for text): against its outline where it has one (a ring round
  // every glyph), else against every colour the controls under it can show. Text over the world
  // without an outline has nothing sure behind it.
  world.Seconds(1);
  for (const PanelState& state : States()) {
    state.open();
    world.Step();
    SCOPED_TRACE(state.name);
    Ui().LayOut({1280, 720});
    const auto& entries = Ui().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto* label = dynamic_cast<const platform::Label*>(entries[i].widget);
      if (label == nullptr || label->GetText().empty()) continue;
      const std::string what = label->Owner().Path() + " \"" + label->GetText() + "\"";
      std::vector<glm::vec3> behind;
      if (label->outline) {
        behind.push_back(glm::vec3(label->outlineColor));
      } else if (auto under = Behind(entries, i)) {
        behind = *under;
      } else {
        ADD_FAILURE() << what << " is over the world with no outline";
        continue;
      }
      for (const glm::vec3& colour : behind) {
        const float ratio = Contrast(Over(label->color, colour), colour);
        EXPECT_GE(ratio, 4.5f) << what << " is " << ratio << ":1 against (" << colour.r << ", " << colour.g
                               << ", " << colour.b << ")";
      }
    }
  }
}

TEST_F(PanelLayoutTest, NoTextRunsIntoAnIconOrOutOfItsPill) {
  // The largest count there can be, which a pill shows shortened.
  GlobalValue::SetStoreDiamond(std::numeric_limits<std::int32_t>::max());
  world.Seconds(1);
  const std::shared_ptr<platform::Font> font = platform::Font::Default();
  ASSERT_TRUE(font);
  for (const PanelState& state : States()) {
    state.open();
    world.Step();
    for (const glm::ivec2 screen : kScreens) {
      SCOPED_TRACE(std::string(state.name) + " on " + Named(screen));
      Ui().LayOut(screen);
      std::map<const platform::GameObject*, Rect> icons;  // by the object holding them
      for (const auto& entry : Ui().Entries()) {
        if (entry.widget->Owner().Name() == "Icon") icons[HolderOf(*entry.widget)] = entry.screenRect;
      }
      for (const auto& entry : Ui().Entries()) {
        const auto* label = dynamic_cast<const platform::Label*>(entry.widget);
        const platform::GameObject* holder = label != nullptr ? HolderOf(*label) : nullptr;
        if (holder == nullptr || label->GetText().empty() || !icons.contains(holder)) continue;
        const int size =
            std::max(1, static_cast<int>(std::lround(label->fontSize * entry.placement.pixelsPerUnit)));
        const Rect text = font->LayOut(label->GetText(), size, entry.screenRect, label->alignment).bounds;
        const Rect& icon = icons[holder];
        const Rect& pill = holder->Get<platform::Widget>()->ScreenRect();
        const std::string what = label->Owner().Path() + " \"" + label->GetText() + "\"";
        // A gap of 8 units at the least, either side of the icon.
        const float gap = 8 * entry.placement.pixelsPerUnit;
        EXPECT_TRUE(text.x >= icon.x + icon.width + gap || text.x + text.width + gap <= icon.x)
            << what << " comes within " << gap << " px of its icon";
        EXPECT_LE(text.x + text.width, pill.x + pill.width) << what << " runs out of its pill";
      }
    }
  }
}

TEST_F(PanelLayoutTest, ButtonsOfOneSizeOnAPanelSetTheirCaptionsAlikeAndWithinThem) {
  // SHOP beside SETTINGS, RESUME over RESTART: a caption set smaller than its neighbour's looks like
  // a lesser button.
  world.Seconds(1);
  const std::shared_ptr<platform::Font> font = platform::Font::Default();
  ASSERT_TRUE(font);
  for (const PanelState& state : States()) {
    state.open();
    world.Step();
    SCOPED_TRACE(state.name);
    Ui().LayOut({1280, 720});
    std::map<std::pair<const platform::GameObject*, std::pair<float, float>>, const platform::Label*> bySize;
    for (const auto& entry : Ui().Entries()) {
      const auto* button = dynamic_cast<const platform::Button*>(entry.widget);
      const platform::Label* caption = button != nullptr ? button->Caption() : nullptr;
      if (caption == nullptr || caption->Owner().Name() != "Label" || caption->GetText().empty()) continue;
      // A button with more to say (a price, a bonus under its caption) sets its caption to leave room.
      if (button->Owner().GetTransform().ChildCount() != 1) continue;
      const std::string what = button->Owner().Path() + " \"" + caption->GetText() + "\"";
      const auto [it, first] =
          bySize.try_emplace({HolderOf(*button), {button->size.x, button->size.y}}, caption);
      if (!first) {
        EXPECT_EQ(caption->fontSize, it->second->fontSize)
            << what << " beside " << it->second->Owner().Path() << " \"" << it->second->GetText() << "\"";
      }
      const int size =
          std::max(1, static_cast<int>(std::lround(caption->fontSize * entry.placement.pixelsPerUnit)));
      const Rect text =
          font->LayOut(caption->GetText(), size, caption->ScreenRect(), caption->alignment).bounds;
      EXPECT_GE(text.x, entry.screenRect.x) << what << " runs out of its button";
      EXPECT_LE(text.x + text.width, entry.screenRect.x + entry.screenRect.width)
          << what << " runs out of its button";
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
