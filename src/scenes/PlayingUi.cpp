/*
 * Creates the playing scene's interface in code: the HUD, the menus, prompts and panels drawn over
 * it, and the row of balls that the shop shows in the world. BuildPlayingUi puts the main
 * controllers on the canvas, then runs one builder function per panel; each makes its controls
 * through UiBuilder and stores references to them in controller fields. Buttons reach their
 * behaviour through text such as "MenuManager.Play", which the compiler does not check, so it has
 * to follow a renamed handler. Creation order matters throughout: it decides what is drawn on top,
 * where the keyboard's focus starts and what updates first in a frame.
 */
#include "scenes/PlayingUi.h"

#include <cmath>
#include <string>
#include <vector>

#include "assets/MeshFactory.h"
#include "game/Settings.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiAnimation.h"
#include "scenes/BallSkins.h"
#include "ui/ActionButton.h"
#include "ui/AskingContinueUI.h"
#include "ui/BallItemPresent.h"
#include "ui/DiamondChangeChecker.h"
#include "ui/MenuManager.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsMenu.h"
#include "ui/ShopControllerUI.h"

namespace rollway {
namespace {

using glm::vec2;
using glm::vec4;
using platform::Button;
using platform::Engine;
using platform::GameObject;
using platform::Label;
using platform::Panel;
using platform::Picture;
using platform::TextAnchor;

// Anchors are shares of the parent measured from its top-left corner, with y growing downward, and
// positions are offsets from that point. Anchor {1, 1} with position {-20, -24} therefore keeps a
// control near the bottom-right corner at any screen size.
constexpr vec2 kCentre{0.5f, 0.5f};
// At an alpha of 0.6 the scene still shows through a dimmed screen, while a card at 0.94 hides
// nearly everything behind its text.
constexpr vec4 kDim{0.02f, 0.03f, 0.08f, 0.6f};
constexpr vec4 kCard{0.1f, 0.12f, 0.22f, 0.94f};
constexpr vec4 kBlue{0.2f, 0.55f, 0.95f, 1};
constexpr vec4 kGreen{0.18f, 0.68f, 0.34f, 1};
constexpr vec4 kGold{0.93f, 0.66f, 0.12f, 1};
constexpr vec4 kRed{0.82f, 0.28f, 0.28f, 1};
constexpr vec4 kGrey{0.36f, 0.38f, 0.46f, 1};
// The divisor has to stay a float: between integers, 235 / 255 and 4 / 255 would both be 0.
constexpr vec4 kYellow{1.0f, 235 / 255.0f, 4 / 255.0f, 1};
constexpr vec4 kDiamond{0.35f, 0.85f, 1.0f, 1};

/// Where the shop's carousel stands in the world, and the camera's shop view of it: high above the
/// start, with only sky behind it.
constexpr glm::vec3 kCarouselAt{0, 14, 0};
// The camera is 0.5 above the balls and 7 in front of them. Over that distance a pitch of 4
// degrees lowers the line of sight by 7 * tan(4°), about 0.49, so the centred ball is close to the
// middle of the view. Changing the position or the angle alone would push the ball away from its
// signs and button.
constexpr glm::vec3 kShopCameraPos{0, 14.5f, -7};
constexpr glm::vec3 kShopCameraRot{4, 0, 0};
// Used both for placing the balls and as the shop controller's step. The two must be equal, or the
// balls would drift off centre a little more with every move.
constexpr float kCarouselStep = 2;
/// The centred ball fills the same share of the screen's height at any width (the camera's field
/// of view is vertical), so the signs above and the button below it hang at shares of the height.
constexpr vec2 kAboveBall{0.5f, 0.28f};
constexpr vec2 kBelowBall{0.5f, 0.705f};

/// A diamond drawn as a rhombus, for the price tags and the counters.
const platform::TextureRef& DiamondIcon() {
  // The lambda runs on the first call and its result is kept, so the badges, buttons and price
  // tags share one texture.
  static const platform::TextureRef icon = [] {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Adding 0.5 measures from the pixel's middle, which keeps the shape symmetric on an even
        // size. Pixel (16, 0) gives 0.03125 + 0.96875 = 1 and is just inside, so the tip is two
        // pixels wide with its twin at x = 15; corner (0, 0) gives 1.9375 and is outside.
        const float dx = std::abs(x + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
        const float dy = std::abs(y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
        const bool inside = dx + dy <= 1;
        // Rows 0 to 15 get 255 and rows 16 to 31 get 200, which gives the gem two facets. Both are
        // neutral greys, so the hue comes from the kDiamond colour set on the pictures.
        const bool upper = y < kSize / 2;
        const std::uint8_t shade = upper ? 255 : 200;
        // Pixels outside the shape keep their grey and lose only their alpha, so smoothing across
        // the edge does not mix in black.
        rgba.insert(rgba.end(), {shade, shade, shade, static_cast<std::uint8_t>(inside ? 255 : 0)});
      }
    }
    return platform::Texture::Create("DiamondIcon", kSize, kSize, std::move(rgba));
  }();
  return icon;
}

/// Builds the controls of one panel tree; every control gets its own object, named for its path.
class UiBuilder {
 public:
  explicit UiBuilder(Engine& engine) : engine_(engine) {}

  // The parent's transform ties a control to its panel. Siblings created later are drawn over
  // earlier ones, so the order of these calls is also the layering.
  GameObject& Object(GameObject& parent, const char* name) {
    return engine_.CreateObject(name, &parent.GetTransform());
  }

  // Gives the panel a fixed spot and size and leaves its corners as they are, whereas Screen
  // stretches it and squares them.
  Panel& AddPanel(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size, vec4 color) {
    auto& panel = Object(parent, name).Add<Panel>();
    panel.Place(anchor, position, size);
    panel.color = color;
    return panel;
  }

  /// A card behind a panel's controls. A picture, not a panel: the keyboard's focus moves among the
  /// buttons of the panel they belong to, and that panel's back button answers Escape.
  GameObject& Card(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size) {
    Picture& card = AddPicture(parent, name, anchor, position, size, kCard);
    card.cornerRadius = 16;
    return card.Owner();
  }

  /// A full-screen panel that dims what is under it and takes every press.
  Panel& Screen(GameObject& parent, const char* name, vec4 color = kDim) {
    auto& panel = Object(parent, name).Add<Panel>();
    panel.Stretch();
    panel.color = color;
    // Rounded corners would leave undimmed notches at the corners of the display.
    panel.cornerRadius = 0;
    return panel;
  }

  // Text is centred in its box unless the caller says otherwise. Labels next to an icon or in a
  // settings row pass a left or right alignment, so one edge stays put when the number of digits
  // changes.
  Label& AddLabel(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size, float fontSize,
                  std::string_view text, TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto& label = Object(parent, name).Add<Label>();
    label.Place(anchor, position, size);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.shadow = true;
    label.SetText(text);
    return label;
  }

  // Without a texture the picture is a plain shape in its colour, which is how the cards, bars and
  // cool-down dials are made.
  Picture& AddPicture(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size, vec4 color,
                      const platform::TextureRef& texture = nullptr) {
    auto& picture = Object(parent, name).Add<Picture>();
    picture.Place(anchor, position, size);
    picture.color = color;
    picture.texture = texture;
    return picture;
  }

  /// A button whose caption is a child label named "Label".
  Button& AddButton(GameObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size, vec4 color,
                    std::string_view caption, float fontSize, std::string action, std::string argument = {}) {
    auto& button = Object(parent, name).Add<Button>();
    button.Place(anchor, position, size);
    Colour(button, color);
    button.action = std::move(action);
    // The argument lets several buttons share one action: the settings rows pass the name of their
    // setting, and the other buttons leave it empty.
    button.actionArgument = std::move(argument);
    // An empty caption creates no label. Callers use this when the button needs an icon beside its
    // text, or when a controller must hold a reference to the label; they then add their own
    // children.
    if (!caption.empty()) {
      auto& label = Object(button.Owner(), "Label").Add<Label>();
      label.Stretch();
      label.fontSize = fontSize;
      label.shadow = true;
      label.SetText(caption);
    }
    return button;
  }

  // Derives the other two states from one colour: pressed is 72% of it, focused is 30% of the way
  // to white. For kGreen the green channel goes from 0.68 to about 0.49 when pressed and 0.78 when
  // focused. Both derived colours are opaque whatever alpha was passed.
  static void Colour(Button& button, vec4 color) {
    button.normalColor = color;
    button.pressedColor = vec4(vec3Of(color) * 0.72f, 1);
    button.focusedColor = vec4(glm::mix(vec3Of(color), glm::vec3(1), 0.3f), 1);
  }

  /// A diamond and the count of diamonds, in a small card; the count pulses when it changes.
  Label& DiamondBadge(GameObject& parent, vec2 anchor, vec2 position) {
    Panel& badge = AddPanel(parent, "Diamonds", anchor, position, {250, 68}, kCard);
    AddPicture(badge.Owner(), "Icon", {0, 0.5f}, {16, 0}, {40, 40}, kDiamond, DiamondIcon());
    // Right-aligned against the card's edge, so a longer count grows towards the icon and not out
    // of the card.
    Label& count =
        AddLabel(badge.Owner(), "Count", {1, 0.5f}, {-18, 0}, {170, 60}, 38, "0", TextAnchor::MiddleRight);
    auto& pulse = badge.Owner().Add<platform::UiAnimation>();
    pulse.clips.push_back({"collect", platform::UiAnimation::Effect::Pulse, 0.3f, 0.2f, false, false});
    // The checker and the animation sit on the badge's own object, so each badge pulses by itself
    // and the panels need no wiring between them.
    badge.Owner().Add<DiamondChangeChecker>().anim = pulse;
    return count;
  }

 private:
  static glm::vec3 vec3Of(vec4 v) { return {v.r, v.g, v.b}; }

  // Held by reference, so the engine must outlive the builder; BuildPlayingUi keeps the builder as
  // a local for the length of the build.
  Engine& engine_;
};

// The screen's colour is fully transparent, so the world stays visible behind the menu, yet the
// panel still takes the presses that miss its buttons.
void BuildStartMenu(UiBuilder& ui, GameObject& canvas, MenuManager& menu) {
  Panel& start = ui.Screen(canvas, "StartMenu", {0, 0, 0, 0});
  GameObject& panel = start.Owner();
  menu.StartMenu = panel;
  Label& title = ui.AddLabel(panel, "Title", kCentre, {0, -250}, {900, 130}, 110, "ROLLWAY");
  title.outline = true;
  title.outlineWidth = 4;
  // The HUD, this menu and the game-over card each add a label to this list, so the best distance
  // is shown in several places from one list. The diamond counts are gathered the same way in
  // diamondTxt.
  menu.bestDistanceTxt.push_back(ui.AddLabel(panel, "Best", kCentre, {0, -160}, {600, 50}, 36, "BEST: 0M"));
  menu.diamondTxt.push_back(ui.DiamondBadge(panel, {1, 0}, {-20, 20}));
  // Play first: the keyboard's and the gamepad's focus starts on a panel's first button.
  ui.AddButton(panel, "PlayButton", kCentre, {0, -45}, {380, 116}, kGreen, "PLAY", 60, "MenuManager.Play");
  ui.AddButton(panel, "ExitButton", {0, 0}, {20, 20}, {150, 64}, kRed, "EXIT", 28, "MenuManager.ExitGame");
  ui.AddButton(panel, "ShopButton", kCentre, {-235, 85}, {215, 80}, kBlue, "SHOP", 34,
               "MenuManager.OpenShop");
  ui.AddButton(panel, "SettingsButton", kCentre, {0, 85}, {215, 80}, kBlue, "SETTINGS", 30,
               "SettingsMenu.Open");
  ui.AddButton(panel, "RateButton", kCentre, {235, 85}, {215, 80}, kBlue, "RATE", 34,
               "MenuManager.OpenRateURL");
  // Built without a caption because its label goes into rewardedAdTxt, together with the one on
  // the diamond offer, and is shifted right to make room for the icon.
  Button& free = ui.AddButton(panel, "FreeDiamondsButton", kCentre, {0, 190}, {440, 80}, kGold, {}, 0,
                              "MenuManager.WatchVideoAd");
  ui.AddPicture(free.Owner(), "Icon", {0, 0.5f}, {24, 0}, {40, 40}, kDiamond, DiamondIcon());
  menu.rewardedAdTxt.push_back(ui.AddLabel(free.Owner(), "Label", kCentre, {24, 0}, {360, 70}, 32, "FREE"));
  menu.freeDiamondBut = free;
}

/// One power-up button of the HUD with its count, cool-down dial and seconds, and its activity bar.
struct PowerUpControls {
  // These point at components on the objects just created. The struct owns nothing and lasts only
  // until BuildHud has copied its members into ActionButton.
  Label* count;
  Button* button;
  GameObject* bar;
  Picture* dial;
  Label* seconds;
};

// Stacks the parts on one button: caption and count first, the dial over them, then the seconds on
// top. The distance from the right edge, the colour and the action are what differ between the
// power-ups.
PowerUpControls PowerUpButton(UiBuilder& ui, GameObject& hud, const char* name, const char* caption,
                              float right, vec4 color, const char* action) {
  Button& button = ui.AddButton(hud, name, {1, 1}, {right, -24}, {132, 132}, color, {}, 0, action);
  GameObject& object = button.Owner();
  ui.AddLabel(object, "Label", {0.5f, 0}, {0, 24}, {132, 30}, 22, caption);
  Label& count = ui.AddLabel(object, "Count", kCentre, {0, 16}, {132, 60}, 46, "0");
  Picture& dial =
      ui.AddPicture(object, "CoolDown", kCentre, {0, 0}, {132, 132}, {0.02f, 0.02f, 0.05f, 0.65f});
  // The dial has the size of the button, so its dark sweep shades the whole face, the caption and
  // count included.
  dial.fillMethod = platform::FillMethod::Radial360;
  dial.cornerRadius = 18;
  // The dial lies over the button; if it took the pointer, presses would not reach the button
  // beneath.
  dial.blocksPointer = false;
  // Created after the dial so that the digits stand out above its shade. It starts empty, so no
  // number shows before a cool-down.
  Label& seconds = ui.AddLabel(object, "Seconds", kCentre, {0, 0}, {132, 80}, 54, "");
  seconds.outline = true;
  // The bar hangs above the button from its left end, so a shrinking scale x empties it leftward.
  Picture& bar = ui.AddPicture(object, "ActiveBar", {0, 0}, {0, -10}, {132, 12}, kYellow);
  // The pivot is the bar's bottom-left corner, so a position of -10 leaves a gap of 10 between the
  // bar and the button's top edge.
  bar.pivot = {0, 1};
  bar.cornerRadius = 6;
  return {&count, &button, &bar.Owner(), &dial, &seconds};
}

// Builds the overlay shown during a run and fills both MenuManager's text fields and the
// ActionButton that serves the power-ups.
void BuildHud(UiBuilder& ui, GameObject& canvas, MenuManager& menu) {
  Panel& hud = ui.Screen(canvas, "HUD", {0, 0, 0, 0});
  // Undoes what Screen gives the other panels: this one fills the display during play and must let
  // presses outside its buttons through.
  hud.blocksPointer = false;
  hud.keyboardNavigation = false;  // the arrows steer the ball here
  GameObject& panel = hud.Owner();
  menu.UI = panel;
  ui.AddButton(panel, "PauseButton", {0, 0}, {20, 20}, {92, 92}, kGrey, "II", 40, "PauseMenu.Pause");
  menu.bestDistanceTxt.push_back(
      ui.AddLabel(panel, "Best", {0, 0}, {132, 42}, {400, 48}, 30, "BEST: 0M", TextAnchor::MiddleLeft));
  Label& distance = ui.AddLabel(panel, "Distance", {0.5f, 0}, {0, 20}, {460, 76}, 64, "0M");
  distance.outline = true;
  menu.runningDistance = distance;
  Label& level = ui.AddLabel(panel, "Level", {0.5f, 0}, {0, 100}, {460, 40}, 30, "LEVEL 0");
  menu.levelTxt = level;
  menu.diamondTxt.push_back(ui.DiamondBadge(panel, {1, 0}, {-20, 20}));
  Label& countdown = ui.AddLabel(panel, "RespawnCount", kCentre, {0, -30}, {320, 260}, 220, "3");
  countdown.outline = true;
  countdown.outlineWidth = 6;
  menu.timeRespawnTxt = countdown;

  auto& buttons = panel.Add<ActionButton>();
  // The buttons are 132 wide with gaps of 30, so each stands 162 further left than the next: -20,
  // -182, -344.
  const PowerUpControls shield = PowerUpButton(ui, panel, "ShieldButton", "SHIELD", -344,
                                               {0.25f, 0.55f, 0.9f, 1}, "ActionButton.ActiveShield");
  const PowerUpControls magnet = PowerUpButton(ui, panel, "MagnetButton", "MAGNET", -182,
                                               {0.85f, 0.3f, 0.32f, 1}, "ActionButton.ActiveMagnet");
  const PowerUpControls x2 =
      PowerUpButton(ui, panel, "X2Button", "X2", -20, {0.9f, 0.65f, 0.1f, 1}, "ActionButton.Activex2");
  // The three groups of assignments follow one pattern, so a member added to PowerUpControls has
  // to be copied once for each power-up.
  buttons.shieldTxt = shield.count;
  buttons.shieldBut = shield.button;
  buttons.shieldTimerRec = shield.bar;
  buttons.shieldTimerImage = shield.dial;
  buttons.shieldTimerTxt = shield.seconds;
  buttons.magnetTxt = magnet.count;
  buttons.magnetBut = magnet.button;
  buttons.magnetTimerRec = magnet.bar;
  buttons.magnetTimerImage = magnet.dial;
  buttons.magnetTimerTxt = magnet.seconds;
  buttons.x2Txt = x2.count;
  buttons.x2But = x2.button;
  buttons.x2TimerRec = x2.bar;
  buttons.x2TimerImage = x2.dial;
  buttons.x2TimerTxt = x2.seconds;
}

// The prompt's controller sits on the panel's own object, while the panel is registered with
// MenuManager, so one class runs the choices and the other holds the screen.
void BuildContinuePrompt(UiBuilder& ui, GameObject& canvas, MenuManager& menu) {
  Panel& ask = ui.Screen(canvas, "AskUI");
  menu.AskUI = ask.Owner();
  auto& prompt = ask.Owner().Add<AskingContinueUI>();
  GameObject& card = ui.Card(ask.Owner(), "Card", kCentre, {0, 0}, {720, 540});
  ui.AddLabel(card, "Title", kCentre, {0, -205}, {640, 80}, 62, "CONTINUE?").outline = true;
  ui.AddPicture(card, "TimerBack", kCentre, {0, -125}, {600, 26}, {0, 0, 0, 0.45f}).cornerRadius = 13;
  // The card's middle is the origin, so a bar 600 wide starts at x = -300. With its pivot on the
  // left edge it shrinks towards that side when its x scale drops, and the dark TimerBack, created
  // before it, shows where it has emptied.
  Picture& timer = ui.AddPicture(card, "Timer", kCentre, {-300, -125}, {600, 26}, kYellow);
  timer.pivot = {0, 0.5f};
  timer.cornerRadius = 13;
  prompt.timerScale = timer.Owner();

  // Label, icon and cost are separate children so that the cost can change while "PAY" and the
  // diamond stay in place.
  Button& pay = ui.AddButton(card, "UseGemButton", kCentre, {0, -20}, {560, 104}, kGreen, {}, 0,
                             "AskingContinueUI.UseDiamond");
  ui.AddLabel(pay.Owner(), "Label", kCentre, {-110, 0}, {160, 80}, 40, "PAY", TextAnchor::MiddleRight);
  ui.AddPicture(pay.Owner(), "Icon", kCentre, {10, 0}, {44, 44}, kDiamond, DiamondIcon());
  prompt.diamondCostTxt =
      ui.AddLabel(pay.Owner(), "Cost", kCentre, {125, 0}, {170, 80}, 44, "500", TextAnchor::MiddleLeft);
  prompt.useGemButton = pay;

  Button& video = ui.AddButton(card, "RewardedButton", kCentre, {0, 100}, {560, 104}, kBlue, {}, 0,
                               "AskingContinueUI.ShowRewardedAd");
  ui.AddLabel(video.Owner(), "Label", kCentre, {0, -16}, {540, 50}, 36, "WATCH A VIDEO");
  prompt.diamondBonusTxt = ui.AddLabel(video.Owner(), "Bonus", kCentre, {0, 26}, {540, 36}, 26, "Bonus +100");
  prompt.rewardedButton = video;

  Button& skip = ui.AddButton(card, "SkipButton", kCentre, {0, 212}, {320, 72}, kGrey, "NO THANKS", 30,
                              "AskingContinueUI.Skip");
  // Escape gives the same answer as NO THANKS, so backing out spends no diamonds and starts no
  // video.
  ask.backButton = skip;
}

// Restart comes first among the buttons, so the focus starts there and a single press of Enter
// begins another run.
void BuildGameOver(UiBuilder& ui, GameObject& canvas, MenuManager& menu) {
  Panel& over = ui.Screen(canvas, "GameOverUI");
  menu.GameOverUI = over.Owner();
  menu.diamondTxt.push_back(ui.DiamondBadge(over.Owner(), {1, 0}, {-20, 20}));
  GameObject& card = ui.Card(over.Owner(), "Card", kCentre, {0, 0}, {720, 580});
  ui.AddLabel(card, "Title", kCentre, {0, -225}, {640, 80}, 64, "GAME OVER").outline = true;
  Label& distance = ui.AddLabel(card, "Distance", kCentre, {0, -125}, {640, 110}, 96, "0M");
  distance.outline = true;
  menu.GameOverDistanceTxt = distance;
  menu.bestDistanceTxt.push_back(ui.AddLabel(card, "Best", kCentre, {0, -45}, {640, 50}, 36, "BEST: 0M"));
  ui.AddButton(card, "RestartButton", kCentre, {0, 70}, {440, 104}, kGreen, "RESTART", 50,
               "MenuManager.Restart");
  ui.AddButton(card, "ShopButton", kCentre, {-115, 195}, {210, 80}, kBlue, "SHOP", 34,
               "MenuManager.OpenShop");
  // Goes through PauseMenu, as the pause panel's own quit button does, so both ways back to the
  // menu share one handler.
  ui.AddButton(card, "MenuButton", kCentre, {115, 195}, {210, 80}, kGrey, "MENU", 34, "PauseMenu.QuitToMenu");
}

/// One power-up for sale: its name, how many are owned, and a button with its price.
void PowerUpForSale(UiBuilder& ui, GameObject& shop, const char* name, const char* caption, float x,
                    const char* action, platform::Ref<Label>& ownTxt, platform::Ref<Label>& priceTxt) {
  // The cards are 300 wide and hang from the bottom edge at x = -330, 0 and 330, which leaves gaps
  // of 30.
  GameObject& card = ui.Card(shop, name, {0.5f, 1}, {x, -16}, {300, 136});
  ui.AddLabel(card, "Name", {0.5f, 0}, {0, 8}, {280, 40}, 30, caption);
  // The label is written straight into the shop's field through the reference parameter, which is
  // how one function serves three sets of fields.
  ownTxt = ui.AddLabel(card, "Own", {0.5f, 0}, {0, 44}, {280, 28}, 24, "OWN: 0");
  Button& buy = ui.AddButton(card, "BuyButton", {0.5f, 1}, {0, -10}, {200, 52}, kGold, {}, 0, action);
  priceTxt =
      ui.AddLabel(buy.Owner(), "Label", kCentre, {32, 0}, {100, 48}, 30, "100", TextAnchor::MiddleLeft);
  ui.AddPicture(buy.Owner(), "Icon", kCentre, {-42, 0}, {30, 30}, kDiamond, DiamondIcon());
}

// Hands the controller back through shopOut because the carousel can only be attached once this
// panel exists.
void BuildShopPanel(UiBuilder& ui, GameObject& canvas, MenuManager& menu, ShopControllerUI*& shopOut) {
  Panel& shopPanel = ui.Screen(canvas, "ShopUI", {0, 0, 0, 0});
  GameObject& panel = shopPanel.Owner();
  menu.ShopUI = panel;
  auto& shop = panel.Add<ShopControllerUI>();
  shopOut = &shop;
  Picture& top = ui.AddPicture(panel, "TopBar", {0, 0}, {0, 0}, {0, 104}, kCard);
  // The anchors span the whole top edge, so the width comes from the screen and a size.x of 0 adds
  // nothing to it. This replaces the single-point placement made by AddPicture.
  top.anchorMin = {0, 0};
  top.anchorMax = {1, 0};
  top.pivot = {0.5f, 0};
  top.size = {0, 104};
  ui.AddLabel(top.Owner(), "Title", kCentre, {0, 0}, {400, 90}, 56, "SHOP").outline = true;
  Button& back = ui.AddButton(top.Owner(), "BackButton", {0, 0.5f}, {20, 0}, {170, 72}, kGrey, "BACK", 32,
                              "MenuManager.CloseShop");
  shopPanel.backButton = back;
  menu.diamondTxt.push_back(ui.DiamondBadge(top.Owner(), {1, 0.5f}, {-20, 0}));

  // The LOCKED and IN USE signs share one spot above the ball, so they would overlap if shown
  // together; the controller gets each as its own object to switch.
  Label& locked = ui.AddLabel(panel, "LockSign", kAboveBall, {0, 0}, {320, 50}, 36, "LOCKED");
  locked.color = {1, 0.55f, 0.5f, 1};
  locked.outline = true;
  // The anchor is a point at 28% of the height, and a centred pivot puts the middle of the sign on
  // it.
  locked.pivot = kCentre;
  shop.lockObj = locked.Owner();
  Label& picked = ui.AddLabel(panel, "PickedSign", kAboveBall, {0, 0}, {320, 50}, 36, "IN USE");
  picked.color = kYellow;
  picked.outline = true;
  picked.pivot = kCentre;
  shop.pickedObj = picked.Owner();
  ui.AddButton(panel, "PreButton", {0, 0.5f}, {40, 0}, {112, 112}, kBlue, "<", 64, "ShopControllerUI.Pre");
  ui.AddButton(panel, "NextButton", {1, 0.5f}, {-40, 0}, {112, 112}, kBlue, ">", 64, "ShopControllerUI.Next");

  Button& action = ui.AddButton(panel, "BuyChooseButton", kBelowBall, {0, 0}, {360, 84}, kBlue, {}, 0,
                                "ShopControllerUI.Click");
  action.pivot = kCentre;
  // The state text covers the same area as the icon and the price. They are kept apart so the
  // button can show either a word or a cost.
  shop.stateTxt = ui.AddLabel(action.Owner(), "State", kCentre, {0, 0}, {340, 76}, 42, "CHOOSE");
  shop.gemIcon =
      ui.AddPicture(action.Owner(), "Icon", kCentre, {-60, 0}, {42, 42}, kDiamond, DiamondIcon()).Owner();
  shop.priceTxt =
      ui.AddLabel(action.Owner(), "Price", kCentre, {40, 0}, {160, 76}, 44, "0", TextAnchor::MiddleLeft);

  PowerUpForSale(ui, panel, "Magnet", "MAGNET", -330, "ShopControllerUI.BuyMagnet", shop.magnetOwnTxt,
                 shop.magnetPriceTxt);
  PowerUpForSale(ui, panel, "Shield", "SHIELD", 0, "ShopControllerUI.BuyShield", shop.shieldOwnTxt,
                 shop.shieldPriceTxt);
  PowerUpForSale(ui, panel, "X2", "X2", 330, "ShopControllerUI.Buyx2", shop.x2OwnTxt, shop.x2PriceTxt);

  // The controller gets the camera's shop view and the step from the constants that place the
  // balls, so the view and the carousel agree.
  shop.shopTargetPos = kShopCameraPos;
  shop.shopTargetRot = kShopCameraRot;
  shop.step = kCarouselStep;
}

/// The shop's balls in the world, one per skin, `kCarouselStep` apart along x; the first is
/// centred in the shop view while the container is at its start.
struct Carousel {
  // The outer object marks the carousel's place in the world and goes to MenuManager; the inner
  // one holds the balls and goes to the shop, which can slide the row without moving that place.
  GameObject* display;
  GameObject* container;
  std::vector<BallItemPresent*> balls;
};

// Creates the balls in order of id, so a ball's index in the list, its ID and its place in the row
// agree.
Carousel BuildCarousel(Engine& engine) {
  GameObject& display = engine.CreateObject("ShopBalls");
  display.GetTransform().SetPosition(kCarouselAt);
  GameObject& container = engine.CreateObject("Container", &display.GetTransform());
  Carousel carousel{&display, &container, {}};
  // Prices and materials are matched by index and the loop runs over the materials, so there must
  // be at least one price per material.
  const std::vector<std::int32_t>& prices = BallSkins::Prices();
  const std::vector<platform::MaterialRef>& skins = BallSkins::Materials();
  for (std::size_t id = 0; id < skins.size(); ++id) {
    GameObject& ball = engine.CreateObject("Ball" + std::to_string(id), &container.GetTransform());
    // The position is local to the container: ball 3 is at x = 6, and moving the container by -6
    // brings it to the centre.
    ball.GetTransform().SetLocalPosition({kCarouselStep * static_cast<float>(id), 0, 0});
    auto& renderer = ball.Add<platform::MeshRenderer>();
    renderer.mesh = MeshFactory::Sphere();
    renderer.SetSharedMaterial(skins[id]);
    auto& item = ball.Add<BallItemPresent>();
    item.ID = static_cast<std::int32_t>(id);
    item.price = prices[id];
    // A price of 0 marks a ball that is free and so usable from the start; the others begin
    // locked.
    item.isUnlocked = prices[id] == 0;
    carousel.balls.push_back(&item);
  }
  return carousel;
}

// Needs both the balls and the shop's controller, so it has to run after BuildCarousel and
// BuildShopPanel.
void AttachCarousel(const Carousel& carousel, MenuManager& menu, ShopControllerUI& shop) {
  menu.ShopContainBall = *carousel.display;
  shop.ballContainer = *carousel.container;
  // Keeps the order of creation, so the shop's list can be indexed by ball id.
  for (BallItemPresent* ball : carousel.balls) shop.listBall.emplace_back(ball);
  // As many steps as there are between the first ball and the last, so the container and the
  // centred ball stay in step at both ends.
  shop.balls = static_cast<std::int32_t>(carousel.balls.size()) - 1;
}

// WatchButton runs the same action as the start menu's free-diamonds button, and its label joins
// the same rewardedAdTxt list, so the two can show the same text.
void BuildFreeDiamondsOffer(UiBuilder& ui, GameObject& canvas, MenuManager& menu) {
  Panel& offer = ui.Screen(canvas, "AskWatchRewardedVideo");
  menu.AskWatchRewardedVideo = offer.Owner();
  GameObject& card = ui.Card(offer.Owner(), "Card", kCentre, {0, 0}, {680, 400});
  ui.AddLabel(card, "Title", kCentre, {0, -135}, {640, 60}, 44, "NOT ENOUGH DIAMONDS").outline = true;
  ui.AddLabel(card, "Text", kCentre, {0, -72}, {640, 40}, 28, "Watch a video for free diamonds?");
  Button& watch = ui.AddButton(card, "WatchButton", kCentre, {0, 25}, {440, 90}, kGold, {}, 0,
                               "MenuManager.WatchVideoAd");
  ui.AddPicture(watch.Owner(), "Icon", {0, 0.5f}, {24, 0}, {40, 40}, kDiamond, DiamondIcon());
  menu.rewardedAdTxt.push_back(ui.AddLabel(watch.Owner(), "Label", kCentre, {24, 0}, {360, 80}, 34, "FREE"));
  Button& close = ui.AddButton(card, "CloseButton", kCentre, {0, 132}, {260, 68}, kGrey, "NO THANKS", 28,
                               "MenuManager.HideAskWatchRewardedVideo");
  offer.backButton = close;
}

void BuildPausePanel(UiBuilder& ui, GameObject& canvas, PauseMenu& pause) {
  Panel& panel = ui.Screen(canvas, "PauseUI");
  pause.PauseUI = panel.Owner();
  GameObject& card = ui.Card(panel.Owner(), "Card", kCentre, {0, 0}, {560, 560});
  ui.AddLabel(card, "Title", kCentre, {0, -205}, {500, 80}, 64, "PAUSED").outline = true;
  Button& resume = ui.AddButton(card, "ResumeButton", kCentre, {0, -90}, {400, 96}, kGreen, "RESUME", 44,
                                "PauseMenu.Resume");
  ui.AddButton(card, "RestartButton", kCentre, {0, 22}, {400, 84}, kBlue, "RESTART", 38,
               "PauseMenu.RestartRun");
  ui.AddButton(card, "SettingsButton", kCentre, {0, 122}, {400, 84}, kBlue, "SETTINGS", 38,
               "SettingsMenu.Open");
  ui.AddButton(card, "MenuButton", kCentre, {0, 222}, {400, 76}, kGrey, "QUIT TO MENU", 34,
               "PauseMenu.QuitToMenu");
  // Escape resumes the run, the choice that loses nothing, and not the restart or the quit.
  panel.backButton = resume;
}

/// A row of the settings panel: the name, then either - value + or one button showing the value.
void SettingRow(UiBuilder& ui, GameObject& card, SettingsMenu& menu, const char* setting, const char* caption,
                float x, float y, bool toggle) {
  // The row's object has no control of its own; it groups the parts under a readable path such as
  // "MusicVolumeRow/Increase".
  const std::string name = std::string(setting) + "Row";
  GameObject& row = ui.Object(card, name.c_str());
  ui.AddLabel(row, "Name", kCentre, {x - 118, y}, {230, 60}, 28, caption, TextAnchor::MiddleLeft);
  if (toggle) {
    Button& change = ui.AddButton(row, "Toggle", kCentre, {x + 132, y}, {220, 64}, kBlue, "", 0,
                                  "SettingsMenu.Toggle", setting);
    Label& value = ui.AddLabel(change.Owner(), "Label", kCentre, {0, 0}, {220, 60}, 28, "");
    // The setting's name is stored with the label and also passed as the button's argument. Both
    // must be the same key, or a press would change one setting while another's value is shown.
    menu.valueLabels.push_back({setting, value});
    return;
  }
  // Offsets are from the column's centre. For x = -262 the minus is at -212, the value at -130 and
  // the plus at -48; their widths of 64, 100 and 64 make them touch without overlapping.
  ui.AddButton(row, "Decrease", kCentre, {x + 50, y}, {64, 64}, kBlue, "-", 40, "SettingsMenu.Decrease",
               setting);
  Label& value = ui.AddLabel(row, "Value", kCentre, {x + 132, y}, {100, 60}, 28, "");
  menu.valueLabels.push_back({setting, value});
  ui.AddButton(row, "Increase", kCentre, {x + 214, y}, {64, 64}, kBlue, "+", 40, "SettingsMenu.Increase",
               setting);
}

void BuildSettingsPanel(UiBuilder& ui, GameObject& canvas, SettingsMenu& settings) {
  Panel& panel = ui.Screen(canvas, "SettingsUI");
  settings.SettingsUI = panel.Owner();
  GameObject& card = ui.Card(panel.Owner(), "Card", kCentre, {0, 0}, {1040, 680});
  ui.AddLabel(card, "Title", kCentre, {0, -285}, {600, 70}, 52, "SETTINGS").outline = true;
  // The columns mirror each other about the card's middle. The right one's outermost button is
  // centred at 262 + 214 = 476 and ends at 508, inside the card's half-width of 520.
  constexpr float kLeft = -262;
  constexpr float kRight = 262;
  // Rows are 90 apart and controls at most 64 high, which leaves at least 26 between the buttons
  // of neighbouring rows.
  const float rows[] = {-195, -105, -15, 75, 165};
  SettingRow(ui, card, settings, "MusicVolume", "Music", kLeft, rows[0], false);
  SettingRow(ui, card, settings, "EffectsVolume", "Effects", kLeft, rows[1], false);
  SettingRow(ui, card, settings, "Muted", "Sound", kLeft, rows[2], true);
  SettingRow(ui, card, settings, "FrameTimeReadout", "Frame time", kLeft, rows[3], true);
  SettingRow(ui, card, settings, "AntiAliasing", "Anti-aliasing", kLeft, rows[4], false);
  SettingRow(ui, card, settings, "TiltSensitivity", "Sensitivity", kRight, rows[0], false);
  SettingRow(ui, card, settings, "DeadZone", "Dead zone", kRight, rows[1], false);
  SettingRow(ui, card, settings, "InvertSteering", "Invert", kRight, rows[2], true);
  SettingRow(ui, card, settings, "Vibration", "Vibration", kRight, rows[3], true);
  // Built by hand because the centre is neither stepped nor switched: the row shows a value and
  // one button that sets it. Its label still joins valueLabels like those of the other rows.
  GameObject& centre = ui.Object(card, "TiltCentreRow");
  ui.AddLabel(centre, "Name", kCentre, {kRight - 118, rows[4]}, {230, 60}, 28, "Centre",
              TextAnchor::MiddleLeft);
  settings.valueLabels.push_back(
      {"TiltCentre", ui.AddLabel(centre, "Value", kCentre, {kRight + 40, rows[4]}, {110, 60}, 28, "")});
  ui.AddButton(centre, "SetCentre", kCentre, {kRight + 170, rows[4]}, {150, 64}, kBlue, "SET", 28,
               "SettingsMenu.SetCentre");

  ui.AddButton(card, "ResetProgressButton", kCentre, {-210, 268}, {360, 76}, kRed, "RESET PROGRESS", 30,
               "SettingsMenu.AskResetProgress");
  Button& back = ui.AddButton(card, "BackButton", kCentre, {210, 268}, {300, 76}, kGrey, "BACK", 34,
                              "SettingsMenu.Close");
  panel.backButton = back;

  // A child of the settings panel and created last in it, so the question is drawn over the
  // settings and belongs to them.
  Panel& confirm = ui.Screen(panel.Owner(), "ConfirmResetUI");
  settings.ConfirmResetUI = confirm.Owner();
  GameObject& box = ui.Card(confirm.Owner(), "Card", kCentre, {0, 0}, {760, 380});
  ui.AddLabel(box, "Title", kCentre, {0, -120}, {700, 70}, 48, "RESET PROGRESS?").outline = true;
  ui.AddLabel(box, "Text", kCentre, {0, -40}, {700, 80}, 26,
              "Diamonds, best distance, balls and power-ups\nwill be lost. Settings are kept.");
  // Cancel first, where the focus starts: two presses of Enter never wipe the progress.
  Button& cancel = ui.AddButton(box, "CancelButton", kCentre, {160, 100}, {280, 84}, kGrey, "CANCEL", 36,
                                "SettingsMenu.CancelResetProgress");
  ui.AddButton(box, "ConfirmButton", kCentre, {-160, 100}, {280, 84}, kRed, "RESET", 36,
               "SettingsMenu.ConfirmResetProgress");
  // Escape cancels too, so the progress is lost only through the RESET button itself.
  confirm.backButton = cancel;
}

}  // namespace

// Builds the scene's interface in one pass. The controllers are created before the panels because
// the builder functions write into their fields.
void BuildPlayingUi(Engine& engine) {
  // The carousel's balls come first, so that each frame they refresh their bought and picked flags
  // before the shop's signs read them.
  const Carousel carousel = BuildCarousel(engine);
  UiBuilder ui(engine);
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.Add<platform::Canvas>();
  auto& menu = canvas.Add<MenuManager>();
  auto& pause = canvas.Add<PauseMenu>();
  auto& settings = canvas.Add<SettingsMenu>();
  // Drawn in this order, later on top: the HUD under every panel, the offers and settings over all.
  BuildHud(ui, canvas, menu);
  BuildStartMenu(ui, canvas, menu);
  BuildContinuePrompt(ui, canvas, menu);
  BuildGameOver(ui, canvas, menu);
  // Set by BuildShopPanel and dereferenced at the end, so AttachCarousel must stay after that
  // call.
  ShopControllerUI* shop = nullptr;
  BuildShopPanel(ui, canvas, menu, shop);
  BuildFreeDiamondsOffer(ui, canvas, menu);
  BuildPausePanel(ui, canvas, pause);
  BuildSettingsPanel(ui, canvas, settings);
  AttachCarousel(carousel, menu, *shop);
}

}  // namespace rollway
