#include "ui/Hud.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "ui/ActionButton.h"
#include "ui/DiamondChangeChecker.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"

namespace rollway {

void BuildHud(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu) {
  using platform::TextAnchor;
  platform::Panel& hud = ui.Screen(canvas, "HUD", Palette::kClear);
  hud.blocksPointer = false;
  hud.keyboardNavigation = false;  // the arrows steer the ball here
  platform::GameObject& panel = hud.Owner();
  menu.UI = panel;
  ui.AddButton(panel, "PauseButton", {0, 0}, {20, 20}, {92, 92}, Palette::kGrey, "II", 40, "PauseMenu.Pause");
  // Over the world, which may be as light as the text: outlined, as every label over it.
  platform::Label& best =
      ui.AddLabel(panel, "Best", {0, 0}, {132, 42}, {400, 48}, 30, "BEST: 0M", TextAnchor::MiddleLeft);
  best.outline = true;
  menu.bestDistanceTxt.push_back(best);
  // Between the corners on a wide screen; under them on a narrow one, where a long distance would
  // reach them.
  platform::Label& distance = ui.AddLabel(panel, "Distance", {0.5f, 0}, {0, 20}, {460, 76}, 64, "0M");
  distance.PlacePortrait({0.5f, 0}, {0, 124}, {460, 76});
  distance.outline = true;
  menu.runningDistance = distance;
  platform::Label& level = ui.AddLabel(panel, "Level", {0.5f, 0}, {0, 100}, {460, 40}, 30, "LEVEL 0");
  level.PlacePortrait({0.5f, 0}, {0, 204}, {460, 40});
  level.outline = true;
  menu.levelTxt = level;
  menu.diamondTxt.push_back(DiamondChangeChecker::Badge(ui, panel, {1, 0}, {-20, 20}));
  platform::Label& countdown =
      ui.AddLabel(panel, "RespawnCount", GameUiBuilder::kCentre, {0, -30}, {320, 260}, 220, "3");
  countdown.outline = true;
  countdown.outlineWidth = 6;
  menu.timeRespawnTxt = countdown;
  ActionButton::Build(ui, panel);
}

}  // namespace rollway
