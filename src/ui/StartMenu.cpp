#include "ui/StartMenu.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "ui/DiamondChangeChecker.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"

namespace rollway {

void BuildStartMenu(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu) {
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Panel& start = ui.Screen(canvas, "StartMenu", Palette::kClear);
  platform::GameObject& panel = start.Owner();
  menu.StartMenu = panel;
  platform::Label& title = ui.AddLabel(panel, "Title", kCentre, {0, -250}, {900, 130}, 110, "ROLLWAY");
  // Sunlit lettering that stands off any sky: warm yellow shading to orange, a dark outline, and a
  // shadow dropped down and right.
  title.color = Palette::kTitleTop;
  title.gradient = true;
  title.gradientColor = Palette::kTitleBottom;
  title.outline = true;
  title.outlineColor = Palette::kTitleOutline;
  title.outlineWidth = 5;
  title.shadow = true;
  title.shadowColor = {0, 0, 0, 0.45f};
  title.shadowOffset = {6, 8};
  platform::Label& best = ui.AddLabel(panel, "Best", kCentre, {0, -160}, {600, 50}, 36, "BEST: 0M");
  best.outline = true;  // over the sky, which may be as light as the text
  menu.bestDistanceTxt.push_back(best);
  menu.diamondTxt.push_back(DiamondChangeChecker::Badge(ui, panel, {1, 0}, {-20, 20}));
  // Play first: the keyboard's and the gamepad's focus starts on a panel's first button.
  ui.AddButton(panel, "PlayButton", kCentre, {0, -45}, {380, 116}, Palette::kGreen, "PLAY", 60,
               "MenuManager.Play");
  ui.AddButton(panel, "ExitButton", {0, 0}, {20, 20}, {150, 64}, Palette::kRed, "EXIT", 28,
               "MenuManager.ExitGame");
  // Beside EXIT, out of the way of the menu's own row: a build without a store page has none.
  menu.rateBut = ui.AddButton(panel, "RateButton", {0, 0}, {190, 20}, {150, 64}, Palette::kBlue, "RATE", 28,
                              "MenuManager.OpenRateURL");
  ui.AddButton(panel, "ShopButton", kCentre, {-118, 85}, {215, 80}, Palette::kBlue, "SHOP", 34,
               "MenuManager.OpenShop");
  ui.AddButton(panel, "SettingsButton", kCentre, {118, 85}, {215, 80}, Palette::kBlue, "SETTINGS", 34,
               "SettingsMenu.Open");
  platform::Button& free = ui.AddButton(panel, "FreeDiamondsButton", kCentre, {0, 190}, {440, 80},
                                        Palette::kGold, {}, 0, "MenuManager.WatchVideoAd");
  ui.AddPicture(free.Owner(), "Icon", {0, 0.5f}, {24, 0}, {40, 40}, Palette::kDiamond,
                GameUiBuilder::DiamondIcon());
  menu.rewardedAdTxt.push_back(
      GameUiBuilder::Ink(ui.AddLabel(free.Owner(), "Label", kCentre, {24, 0}, {360, 70}, 32, "FREE")));
  menu.freeDiamondBut = free;
  // A phone held upright is 720 units across: the title's box narrows to fit it.
  title.PlacePortrait(kCentre, title.position, {700, title.size.y});
}

}  // namespace rollway
