/*
 * Runs the shop: lays out its panel, steps through a row of balls in the world, and sells skins
 * and power-ups. OnStart takes the container's resting place as the first ball's position and
 * works out how far it may travel; the container, the step and the number of steps must be set
 * before then. Next and Pre change the index and the target together, and OnFrame glides the
 * container there and redraws signs, prices and stock from the current state. Purchases go through
 * Spend, which charges or refuses before anything is granted and synced.
 */
#include "ui/ShopControllerUI.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "ui/BallItemPresent.h"
#include "ui/DiamondChangeChecker.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

// Takes a pointer to the member rather than a clip, so the clip is read from the SoundManager only
// once an instance is known to exist. Without one the call does nothing.
void PlayShopSound(platform::AudioClipRef SoundManager::*clip) {
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance.Get()->*clip);
}

// This helper and the three after it skip an empty reference, so OnFrame can refresh the signs
// without testing each one itself.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetNumber(const platform::Ref<platform::Label>& label, std::int32_t value) {
  if (label) label->SetNumber(value);
}

void SetOwned(const platform::Ref<platform::Label>& label, std::int32_t owned) {
  if (label) label->Format("OWN: {}", owned);
}

// Switches the whole object that holds the label on or off; the text stays as it was last set.
void ShowLabel(const platform::Ref<platform::Label>& label, bool shown) {
  if (label) label->Owner().SetActive(shown);
}

constexpr glm::vec2 kCentre = GameUiBuilder::kCentre;
/// The centred ball fills the same share of the screen's height at any width (the camera's field
/// of view is vertical), so the signs above and the button below it hang at shares of the height.
constexpr glm::vec2 kAboveBall{0.5f, 0.28f};
constexpr glm::vec2 kBelowBall{0.5f, 0.705f};

/// One power-up for sale, `x` from the middle and `width` wide (`upright` on a phone held upright):
/// its name, how many are owned, and a button with its price.
void AddPowerUpCard(GameUiBuilder& ui, platform::GameObject& shop, const PowerUp& row, float x, float width,
                    glm::vec2 upright, ShopControllerUI::PowerUpForSale& item) {
  platform::GameObject& card = ui.Card(shop, row.name, {0.5f, 1}, {x, -16}, {width, 136});
  // `upright` packs two things: x is the distance from the middle, y the width of the card.
  card.Get<platform::Widget>()->PlacePortrait({0.5f, 1}, {upright.x, -16}, {upright.y, 136});
  ui.AddLabel(card, "Name", {0.5f, 0}, {0, 8}, {width - 20, 40}, 30, row.caption)
      .PlacePortrait({0.5f, 0}, {0, 8}, {upright.y - 20, 40});
  platform::Label& own = ui.AddLabel(card, "Own", {0.5f, 0}, {0, 44}, {width - 20, 28}, 24, "OWN: 0");
  own.PlacePortrait({0.5f, 0}, {0, 44}, {upright.y - 20, 28});
  item.ownTxt = own;
  platform::Button& buy = ui.AddButton(card, "BuyButton", {0.5f, 1}, {0, -10}, {200, 52}, Palette::kGold, {},
                                       0, std::string("ShopControllerUI.") + row.buyOperation);
  // The "100" and the "OWN: 0" above are only starting texts: OnFrame writes the real price and
  // stock through item on each frame.
  platform::Label& price = ui.AddLabel(buy.Owner(), "Label", kCentre, {35, 0}, {100, 48}, 30, "100",
                                       platform::TextAnchor::MiddleLeft);
  GameUiBuilder::Ink(price);
  item.priceTxt = price;
  ui.AddPicture(buy.Owner(), "Icon", kCentre, {-42, 0}, {30, 30}, Palette::kDiamond,
                GameUiBuilder::DiamondIcon());
}

}  // namespace

platform::Ref<ShopControllerUI> ShopControllerUI::Instance;

ShopControllerUI& ShopControllerUI::Build(GameUiBuilder& ui, platform::GameObject& canvas,
                                          MenuManager& menu) {
  using platform::TextAnchor;
  platform::Panel& shopPanel = ui.Screen(canvas, "ShopUI", Palette::kClear);
  // The signs and the action button line up with the balls in the world, which a banner does not
  // move; only the top bar keeps clear of it.
  shopPanel.keepsClearOfInsets = false;
  platform::GameObject& panel = shopPanel.Owner();
  auto& shop = panel.Add<ShopControllerUI>();
  platform::Picture& top = ui.AddPicture(panel, "TopBar", {0, 0}, {0, 0}, {0, 104}, Palette::kCard);
  // Anchored from the left edge to the right one, so the bar takes the width of the screen; the 0
  // in its size adds nothing to that, and 104 is its height.
  top.anchorMin = {0, 0};
  top.anchorMax = {1, 0};
  top.pivot = {0.5f, 0};
  top.size = {0, 104};
  top.keepsClearOfInsets = true;
  platform::Label& title = ui.AddLabel(top.Owner(), "Title", kCentre, {0, 0}, {400, 90}, 56, "SHOP");
  title.PlacePortrait(kCentre, {-40, 0}, {240, 90});  // between BACK and the diamonds on a narrow bar
  title.outline = true;
  platform::Button& back = ui.AddButton(top.Owner(), "BackButton", {0, 0.5f}, {20, 0}, {170, 72},
                                        Palette::kGrey, "BACK", 32, "MenuManager.CloseShop");
  shopPanel.backButton = back;
  menu.diamondTxt.push_back(DiamondChangeChecker::Badge(ui, top.Owner(), {1, 0.5f}, {-20, 0}));

  platform::Label& locked = ui.AddLabel(panel, "LockSign", kAboveBall, {0, 0}, {320, 50}, 36, "LOCKED");
  locked.color = {1, 0.55f, 0.5f, 1};
  locked.outline = true;
  locked.pivot = kCentre;
  shop.lockObj = locked.Owner();
  platform::Label& picked = ui.AddLabel(panel, "PickedSign", kAboveBall, {0, 0}, {320, 50}, 36, "IN USE");
  picked.color = Palette::kYellow;
  picked.outline = true;
  picked.pivot = kCentre;
  shop.pickedObj = picked.Owner();
  shop.preBut = ui.AddButton(panel, "PreButton", {0, 0.5f}, {40, 0}, {112, 112}, Palette::kBlue, "<", 64,
                             "ShopControllerUI.Pre");
  shop.nextBut = ui.AddButton(panel, "NextButton", {1, 0.5f}, {-40, 0}, {112, 112}, Palette::kBlue, ">", 64,
                              "ShopControllerUI.Next");

  platform::Button& action = ui.AddButton(panel, "BuyChooseButton", kBelowBall, {0, 0}, {360, 84},
                                          Palette::kBlue, {}, 0, "ShopControllerUI.Click");
  action.pivot = kCentre;
  // The action button holds two faces in the same place: this word for an unlocked ball, the
  // diamond with the price for a locked one. OnFrame shows one or the other, or neither while
  // there is no centred ball.
  shop.stateTxt = ui.AddLabel(action.Owner(), "State", kCentre, {0, 0}, {340, 76}, 42, "CHOOSE");
  // The diamond, a gap of 16, then the price: the pair about the middle for a price of three digits.
  shop.gemIcon = ui.AddPicture(action.Owner(), "Icon", kCentre, {-52, 0}, {42, 42}, Palette::kDiamond,
                               GameUiBuilder::DiamondIcon())
                     .Owner();
  // The label's left edge is at 65 - 160/2 = -15 and the icon's right edge at -52 + 42/2 = -31,
  // which makes the gap of 16. Changing either size means shifting the other.
  shop.priceTxt =
      ui.AddLabel(action.Owner(), "Price", kCentre, {65, 0}, {160, 76}, 44, "0", TextAnchor::MiddleLeft);

  // A card a power-up across the bottom, centred, as wide as the screen leaves them: 1240 units of
  // a wide screen, 700 of a phone held upright.
  const float step = std::min(330.0f, 1240.0f / static_cast<float>(kPowerUpCount));
  // With three power-ups the wide step is min(330, 413.3) = 330 and the upright one min(330,
  // 233.3) = 233.3, so the cards are 300 and about 223 wide. More rows narrow the steps, and the
  // cards with them.
  const float uprightStep = std::min(330.0f, 700.0f / static_cast<float>(kPowerUpCount));
  for (std::size_t place = 0; place < kPowerUpCount; ++place) {
    const PowerUp& row = PowerUps::InShopPlace(place);
    // Counts places from the middle of the row: with three cards -1, 0 and 1, with four -1.5,
    // -0.5, 0.5 and 1.5. That keeps the row centred for any count.
    const float fromMiddle = static_cast<float>(place) - (kPowerUpCount - 1) / 2.0f;
    AddPowerUpCard(ui, panel, row, fromMiddle * step, step - 30, {fromMiddle * uprightStep, uprightStep - 10},
                   shop.forSale[row.kind]);
  }
  return shop;
}

// Gives null for an index outside the list, an empty list included. The index can also be set by
// name through Describe, so it is checked on each lookup and not only in Next and Pre.
BallItemPresent* ShopControllerUI::BallAt(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= listBall.size()) return nullptr;
  return listBall[static_cast<std::size_t>(index)].Get();
}

void ShopControllerUI::OnStart() {
  Instance = this;
  currentBall = BallAt(currentID);
  if (ballContainer) {
    moveTo = ballContainer->GetTransform().Position();
    // The container starts at its right limit, with the first ball centred, and moves left to
    // bring on later ones. From x 0 with a step of 2 and 8 steps, the limits are -16 and 0. They
    // are worked out only here, so the step and the count have to be final by now.
    moveToX = limitRight = moveTo.x;
    limitLeft = moveToX - step * static_cast<float>(balls);
  }
  MoveCamera(true);
  SetShown(ballContainer, true);
  // Stays true from here on: it tells that the shop has started once, not that it is showing now.
  isOpened = true;
}

void ShopControllerUI::OnEnable() {
  // The first enabling comes before the first frame, whose own steps open the shop.
  if (!isOpened) return;
  MoveCamera(true);
  SetShown(ballContainer, true);
}

void ShopControllerUI::OnDisable() {
  // Before OnStart has run the camera was never sent to the shop, so there is nothing to bring
  // back.
  if (!isOpened) return;
  MoveCamera(false);
  SetShown(ballContainer, false);
}

void ShopControllerUI::MoveCamera(bool toShop) {
  CameraFollow* camera = GetEngine().FindComponent<CameraFollow>();
  // A rig on its way out (the scene unloading) starts no routine.
  if (camera == nullptr || !camera->IsActiveAndEnabled()) return;
  camera->MoveToShop(shopTargetPos, shopTargetRot, moveCameraToShopSpeed, toShop);
}

void ShopControllerUI::OnFrame() {
  // Looked up afresh on each frame, so a changed currentID shows at once, while the container may
  // still be gliding towards that ball.
  currentBall = BallAt(currentID);
  const BallItemPresent* ball = currentBall.Get();
  // All three flags are false when there is no ball, which hides both signs, the price and the
  // state word.
  const bool locked = ball != nullptr && !ball->isUnlocked;
  const bool unlocked = ball != nullptr && ball->isUnlocked;
  const bool picked = ball != nullptr && ball->isPicked;
  SetShown(lockObj, locked);
  SetShown(pickedObj, picked);
  SetShown(gemIcon, locked);
  ShowLabel(priceTxt, locked);
  ShowLabel(stateTxt, unlocked);
  if (ball != nullptr) SetNumber(priceTxt, ball->price);
  // An empty list gives -1, and with the index at 0 both arrows are then off.
  const auto last = static_cast<int>(listBall.size()) - 1;
  if (preBut) preBut->interactable = currentID > 0;
  if (nextBut) nextBut->interactable = currentID < last;
  if (stateTxt) {
    stateTxt->SetText(picked ? "PICKED" : "CHOOSE");
    stateTxt->color = picked ? glm::vec4(255, 235, 4, 255) / 255.0f : glm::vec4(1, 1, 1, 1);
  }
  for (const PowerUp& row : PowerUps::All()) {
    const PowerUpForSale& item = forSale[row.kind];
    // The price comes from forSale, the same number BuyPowerUp charges, so a price changed by name
    // is shown and charged alike.
    SetNumber(item.priceTxt, item.price);
    SetOwned(item.ownTxt, GlobalValue::PowerUpStock(row.kind));
  }
  if (ballContainer) {
    platform::Transform& container = ballContainer->GetTransform();
    const glm::vec3 from = container.Position();
    const glm::vec3 toTarget = moveTo - from;
    const float distance = glm::length(toTarget);
    const float reach = moveSpeed * GetEngine().Time().DeltaTime();
    // Moves at a constant speed and lands exactly: with 0.5 to go and a reach of 0.03 it covers
    // 0.03 of it, and once the rest is within reach it is set to the target. The test for 0 keeps
    // a container already in place from dividing by zero.
    container.SetPosition(distance <= reach || distance == 0 ? moveTo : from + toTarget * (reach / distance));
  }
}

void ShopControllerUI::OnOriginShift(const glm::vec3& offset) {
  // The target and both limits have to shift by the same offset, or the next clamp would pull the
  // container back to old coordinates. With an offset of 100 along x, limits of -16 and 0 become
  // -116 and -100. The camera's rotation does not depend on where the origin lies, so it stays.
  shopTargetPos -= offset;
  moveTo -= offset;
  moveToX -= offset.x;
  limitLeft -= offset.x;
  limitRight -= offset.x;
}

void ShopControllerUI::Next() {
  SoundManager::Click();
  const auto last = static_cast<std::int32_t>(listBall.size()) - 1;
  // The inner max keeps the upper bound from falling below the lower one when the list is empty,
  // which std::clamp does not allow; the index is then 0.
  currentID = std::clamp(currentID + 1, 0, std::max(0, last));
  // Index and target are clamped separately and stay paired because the limits span one step fewer
  // than there are balls. With four balls and a step of 2, three presses reach index 3 and x -6
  // from a start at 0, and a fourth changes neither.
  moveToX = std::clamp(moveToX - step, limitLeft, limitRight);
  moveTo.x = moveToX;
}

void ShopControllerUI::Pre() {
  SoundManager::Click();
  const auto last = static_cast<std::int32_t>(listBall.size()) - 1;
  currentID = std::clamp(currentID - 1, 0, std::max(0, last));
  // The mirror of Next: the container goes right to bring back an earlier ball, no further than
  // where it started.
  moveToX = std::clamp(moveToX + step, limitLeft, limitRight);
  moveTo.x = moveToX;
}

void ShopControllerUI::Click() {
  // Buy and Pick use currentBall without testing it, so this check has to come before both.
  if (!currentBall) return;
  if (currentBall->isUnlocked)
    Pick();
  else
    Buy();
}

bool ShopControllerUI::Spend(std::int32_t price) {
  // A balance equal to the price is enough: 100 diamonds buy an item of 100 and leave 0. On a
  // refusal nothing is charged and the caller has to stop. Syncing is left to the caller, which
  // grants the item first, so one sync covers both the payment and the goods.
  if (GlobalValue::StoreDiamond() < price) {
    PlayShopSound(&SoundManager::soundNoEnoughGem);
    if (MenuManager::Instance) MenuManager::Instance->ShowAskWatchRewardedVideo();
    return false;
  }
  GlobalValue::SpendStoreDiamond(price);
  return true;
}

void ShopControllerUI::Buy() {
  BallItemPresent* ball = currentBall.Get();
  if (!Spend(ball->price)) return;
  PlayShopSound(&SoundManager::soundUnlockBall);
  // Bought, not picked: the ball's own refresh shows it unlocked, and a further click picks it.
  GlobalValue::UnlockBall(ball->ID);
  GlobalValue::SyncToDisk();
}

void ShopControllerUI::Pick() {
  BallItemPresent* ball = currentBall.Get();
  // Picking the ball already in use ends here, with no sound, no write and no new skin.
  if (ball->ID == GlobalValue::ballPickedID()) return;
  PlayShopSound(&SoundManager::soundPickBall);
  GlobalValue::SetBallPickedID(ball->ID);
  GlobalValue::SyncToDisk();
  // Comes after the pick is stored, since the call passes no id. Without a running game or a ball
  // in it, the pick is only saved.
  if (GameManager::Instance && GameManager::Instance->Ball) GameManager::Instance->Ball->SetBallSkin();
}

PerPowerUp<ShopControllerUI::PowerUpForSale> ShopControllerUI::ForSaleAtRest() {
  PerPowerUp<PowerUpForSale> atRest;
  // Runs as the initial value of forSale, so the prices from the table replace the struct's own
  // 100 as soon as a shop exists, before Build wires any labels.
  for (const PowerUp& row : PowerUps::All()) atRest[row.kind].price = row.price;
  return atRest;
}

void ShopControllerUI::BuyPowerUp(PowerUpKind kind) {
  // Charges the price held in forSale, not the one in the table; the two differ once the price
  // field has been set by name.
  if (!Spend(forSale[kind].price)) return;
  PlayShopSound(&SoundManager::soundBuyItem);
  GlobalValue::AddPowerUpStock(kind, 1);
  GlobalValue::SyncToDisk();
}

void ShopControllerUI::Describe(platform::ClassBuilder<ShopControllerUI>& c) {
  c.Operation("Click", &ShopControllerUI::Click)
      .Operation("Next", &ShopControllerUI::Next)
      .Operation("Pre", &ShopControllerUI::Pre)
      .Field("ballContainer", &ShopControllerUI::ballContainer)
      .Field("step", &ShopControllerUI::step)
      .Field("moveSpeed", &ShopControllerUI::moveSpeed)
      .Field("balls", &ShopControllerUI::balls)
      .Field("currentID", &ShopControllerUI::currentID)
      .Field("shopTargetPos", &ShopControllerUI::shopTargetPos)
      .Field("shopTargetRot", &ShopControllerUI::shopTargetRot)
      .Field("moveCameraToShopSpeed", &ShopControllerUI::moveCameraToShopSpeed)
      .ReadOnlyField("moveToX", platform::ValueKind::Float,
                     [](const ShopControllerUI& s) -> platform::Value { return s.moveToX; });
  // Registers a buy operation and a price field for each row of the table, so a new row needs no
  // code here. The operation name is the one AddPowerUpCard gives its button. The lambdas copy the
  // kind because they outlive the loop.
  for (const PowerUp& row : PowerUps::All()) {
    const PowerUpKind kind = row.kind;
    c.Operation(row.buyOperation, [kind](ShopControllerUI& shop) { shop.BuyPowerUp(kind); })
        .Field(
            row.priceField, platform::ValueKind::Int,
            [kind](const ShopControllerUI& shop) -> platform::Value { return shop.forSale[kind].price; },
            [kind](ShopControllerUI& shop, const platform::Value& value) {
              // The field is declared as Int, and std::get expects the value to hold exactly that
              // type.
              shop.forSale[kind].price = std::get<std::int32_t>(value);
              return true;
            });
  }
}

}  // namespace rollway
