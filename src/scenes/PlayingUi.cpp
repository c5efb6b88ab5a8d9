#include "scenes/PlayingUi.h"

#include "game/StoreLink.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "ui/AskingContinueUI.h"
#include "ui/BallItemPresent.h"
#include "ui/FreeDiamondsOffer.h"
#include "ui/GameOverPanel.h"
#include "ui/GameUiBuilder.h"
#include "ui/Hud.h"
#include "ui/LevelBanner.h"
#include "ui/MenuManager.h"
#include "ui/PauseMenu.h"
#include "ui/SaveNotice.h"
#include "ui/SettingsMenu.h"
#include "ui/ShopCarousel.h"
#include "ui/ShopControllerUI.h"
#include "ui/StartMenu.h"

namespace rollway {

void BuildPlayingUi(platform::Engine& engine) {
  // The carousel's balls come first, so that each frame they refresh their bought and picked flags
  // before the shop's signs read them.
  const ShopCarousel carousel = ShopCarousel::Build(engine);
  GameUiBuilder ui(engine);
  platform::GameObject& canvas = engine.CreateObject("Canvas");
  // Held upright, a phone lays the panels out on a narrow canvas of the same scale as held
  // sideways, so text is as large either way (not shrunk to fit 1280 units across).
  canvas.Add<platform::Canvas>().portraitReferenceResolution = {720, 1280};
  auto& menu = canvas.Add<MenuManager>();
  menu.androidLink = StoreLink::Build();
  auto& pause = canvas.Add<PauseMenu>();
  auto& settings = canvas.Add<SettingsMenu>();
  // Drawn in this order, later on top: the HUD under every panel, the offers and settings over all.
  BuildHud(ui, canvas, menu);
  LevelBanner::AddTo(engine, canvas);
  BuildStartMenu(ui, canvas, menu);
  menu.AskUI = AskingContinueUI::Build(ui, canvas, menu).Owner();
  BuildGameOverPanel(ui, canvas, menu);
  ShopControllerUI& shop = ShopControllerUI::Build(ui, canvas, menu);
  menu.ShopUI = shop.Owner();
  BuildFreeDiamondsOffer(ui, canvas, menu);
  pause.Build(ui, canvas);
  settings.Build(ui, canvas);
  SaveNotice::AddTo(engine, canvas);
  carousel.AttachTo(menu, shop);
}

}  // namespace rollway
