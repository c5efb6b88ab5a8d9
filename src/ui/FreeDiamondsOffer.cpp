/*
 * Lays out the offer's panel and card and hands the parts that change later to the menu manager.
 * The buttons hold no logic here: each names a menu operation as text, so renaming an operation
 * means changing its string here too.
 */
#include "ui/FreeDiamondsOffer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"

namespace rollway {

void BuildFreeDiamondsOffer(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu) {
  constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
  platform::Panel& offer = ui.Screen(canvas, "AskWatchRewardedVideo");
  menu.AskWatchRewardedVideo = offer.Owner();
  platform::GameObject& card = ui.Card(offer.Owner(), "Card", kCentre, {0, 0}, {680, 400});
  ui.AddLabel(card, "Title", kCentre, {0, -135}, {640, 60}, 44, "NOT ENOUGH DIAMONDS").outline = true;
  ui.AddLabel(card, "Text", kCentre, {0, -72}, {640, 40}, 28, "Watch a video for free diamonds?");
  // The caption is left empty because the icon and a label of its own are added as children, the
  // label shifted 24 to the right to leave room for the diamond.
  platform::Button& watch = ui.AddButton(card, "WatchButton", kCentre, {0, 25}, {440, 90}, Palette::kGold, {},
                                         0, "MenuManager.WatchVideoAd");
  ui.AddPicture(watch.Owner(), "Icon", {0, 0.5f}, {24, 0}, {40, 40}, Palette::kDiamond,
                GameUiBuilder::DiamondIcon());
  // Joins the menu's list of rewarded-video labels, so its text is not fixed to FREE.
  menu.rewardedAdTxt.push_back(
      GameUiBuilder::Ink(ui.AddLabel(watch.Owner(), "Label", kCentre, {24, 0}, {360, 80}, 34, "FREE")));
  platform::Button& close = ui.AddButton(card, "CloseButton", kCentre, {0, 132}, {260, 68}, Palette::kGrey,
                                         "NO THANKS", 28, "MenuManager.HideAskWatchRewardedVideo");
  offer.backButton = close;
}

}  // namespace rollway
