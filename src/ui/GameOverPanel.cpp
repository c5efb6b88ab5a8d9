/*
 * Lays out the game-over card and registers its panel and labels with the menu manager, which
 * holds them from then on. The texts given here are only starting values.
 */
#include "ui/GameOverPanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "ui/DiamondChangeChecker.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"

namespace rollway {

void BuildGameOverPanel(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu) {
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Panel& over = ui.Screen(canvas, "GameOverUI");
  menu.GameOverUI = over.Owner();
  // Appended, not assigned: other panels add their own diamond counts to the same list, and
  // assigning would drop theirs.
  menu.diamondTxt.push_back(DiamondChangeChecker::Badge(ui, over.Owner(), {1, 0}, {-20, 20}));
  // As narrow as a phone held upright.
  platform::GameObject& card = ui.Card(over.Owner(), "Card", kCentre, {0, 0}, {680, 580});
  ui.AddLabel(card, "Title", kCentre, {0, -225}, {640, 80}, 64, "GAME OVER").outline = true;
  platform::Label& distance = ui.AddLabel(card, "Distance", kCentre, {0, -125}, {640, 110}, 96, "0M");
  distance.outline = true;
  menu.GameOverDistanceTxt = distance;
  menu.bestDistanceTxt.push_back(ui.AddLabel(card, "Best", kCentre, {0, -45}, {640, 50}, 36, "BEST: 0M"));
  ui.AddButton(card, "RestartButton", kCentre, {0, 70}, {440, 104}, Palette::kGreen, "RESTART", 50,
               "MenuManager.Restart");
  // Centred 115 either side of the middle and 210 wide, SHOP and MENU span -220 to -10 and 10 to
  // 220: a gap of 20, and together the 440 width of RESTART above.
  ui.AddButton(card, "ShopButton", kCentre, {-115, 195}, {210, 80}, Palette::kBlue, "SHOP", 34,
               "MenuManager.OpenShop");
  ui.AddButton(card, "MenuButton", kCentre, {115, 195}, {210, 80}, Palette::kGrey, "MENU", 34,
               "PauseMenu.QuitToMenu");
}

}  // namespace rollway
