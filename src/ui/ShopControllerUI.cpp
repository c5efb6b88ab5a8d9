/*
 * Runs the shop: a row of balls to step through, buy and pick, and three power-ups to buy. Next
 * and Pre only change the index and the row's target position; OnFrame then resolves the ball,
 * refreshes the labels and slides the container. Purchases go through Spend, change the stored
 * values and sync them, and the display follows from the next refresh. Enabling and disabling the
 * component moves the camera and shows or hides the row, but only once OnStart has opened the
 * shop.
 */
#include "ui/ShopControllerUI.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "ui/BallItemPresent.h"
#include "ui/MenuManager.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

// Takes a pointer to a member rather than a clip, so the clip is read only after the SoundManager
// is known to exist.
void PlayShopSound(platform::AudioClipRef SoundManager::*clip) {
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance.Get()->*clip);
}

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetNumber(const platform::Ref<platform::Label>& label, std::int32_t value) {
  if (label) label->SetNumber(value);
}

void SetOwned(const platform::Ref<platform::Label>& label, std::int32_t owned) {
  if (label) label->Format("OWN: {}", owned);
}

void ShowLabel(const platform::Ref<platform::Label>& label, bool shown) {
  if (label) label->Owner().SetActive(shown);
}

}  // namespace

platform::Ref<ShopControllerUI> ShopControllerUI::Instance;

// Gives null for an index outside the list, which covers an empty list too; OnFrame and Click both
// accept having no ball.
BallItemPresent* ShopControllerUI::BallAt(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= listBall.size()) return nullptr;
  return listBall[static_cast<std::size_t>(index)].Get();
}

void ShopControllerUI::OnStart() {
  Instance = this;
  currentBall = BallAt(currentID);
  if (ballContainer) {
    moveTo = ballContainer->GetTransform().Position();
    // The row starts at its rightmost place and moves left as the player steps forward. With a
    // start x of 0, step 2 and balls 8, the target stays between -16 and 0.
    moveToX = limitRight = moveTo.x;
    limitLeft = moveToX - step * static_cast<float>(balls);
  }
  MoveCamera(true);
  SetShown(ballContainer, true);
  isOpened = true;
}

void ShopControllerUI::OnEnable() {
  // The first enabling comes before the first frame, whose own steps open the shop.
  if (!isOpened) return;
  MoveCamera(true);
  SetShown(ballContainer, true);
}

void ShopControllerUI::OnDisable() {
  // Before OnStart the camera has not glided to the shop, so there is no saved pose for it to
  // glide back to.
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
  // Looked up anew each frame, so currentID decides; a ball given through SetItem lasts only until
  // this line runs again.
  currentBall = BallAt(currentID);
  const BallItemPresent* ball = currentBall.Get();
  // Without a ball, locked and unlocked are both false, which hides the price as well as the state
  // label.
  const bool locked = ball != nullptr && !ball->isUnlocked;
  const bool unlocked = ball != nullptr && ball->isUnlocked;
  const bool picked = ball != nullptr && ball->isPicked;
  SetShown(lockObj, locked);
  SetShown(pickedObj, picked);
  SetShown(gemIcon, locked);
  ShowLabel(priceTxt, locked);
  ShowLabel(stateTxt, unlocked);
  if (ball != nullptr) SetNumber(priceTxt, ball->price);
  if (stateTxt) {
    stateTxt->SetText(picked ? "PICKED" : "CHOOSE");
    stateTxt->color = picked ? glm::vec4(255, 235, 4, 255) / 255.0f : glm::vec4(1, 1, 1, 1);
  }
  SetNumber(magnetPriceTxt, magnetPrice);
  SetNumber(shieldPriceTxt, shieldPrice);
  SetNumber(x2PriceTxt, x2Price);
  SetOwned(magnetOwnTxt, GlobalValue::StoreMagnet());
  SetOwned(shieldOwnTxt, GlobalValue::StoreShield());
  SetOwned(x2OwnTxt, GlobalValue::StoreX2());
  if (ballContainer) {
    platform::Transform& container = ballContainer->GetTransform();
    const glm::vec3 from = container.Position();
    const glm::vec3 toTarget = moveTo - from;
    const float distance = glm::length(toTarget);
    const float reach = moveSpeed * GetEngine().Time().DeltaTime();
    // Moves at constant speed: with moveSpeed 2 and a frame of 0.02 s the reach is 0.04, so a
    // remaining distance of 2 shrinks to 1.96. The last stretch snaps to the target, since a full
    // reach would overshoot it.
    container.SetPosition(distance <= reach || distance == 0 ? moveTo : from + toTarget * (reach / distance));
  }
}

void ShopControllerUI::Next() {
  SoundManager::Click();
  const auto last = static_cast<std::int32_t>(listBall.size()) - 1;
  // For an empty list last is -1; the max keeps the upper bound at 0, because std::clamp needs
  // bounds in order.
  currentID = std::clamp(currentID + 1, 0, std::max(0, last));
  // The target is limited by `balls` and the index by the list's size, so the two stay in step
  // only if the list holds one ball more than `balls`. With 8 and nine balls, index 8 and the left
  // limit are reached together.
  moveToX = std::clamp(moveToX - step, limitLeft, limitRight);
  moveTo.x = moveToX;
}

void ShopControllerUI::Pre() {
  SoundManager::Click();
  const auto last = static_cast<std::int32_t>(listBall.size()) - 1;
  currentID = std::clamp(currentID - 1, 0, std::max(0, last));
  moveToX = std::clamp(moveToX + step, limitLeft, limitRight);
  moveTo.x = moveToX;
}

void ShopControllerUI::Click() {
  // Buy and Pick use currentBall without a check of their own, so this test has to come first.
  if (!currentBall) return;
  if (currentBall->isUnlocked)
    Pick();
  else
    Buy();
}

bool ShopControllerUI::Spend(std::int32_t price) {
  // A balance equal to the price is enough: 100 diamonds buy an item at 100 and leave 0. On false
  // nothing has been spent, and the caller must hand over nothing.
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
  // Synced after both the payment and the unlocking, so one sync covers the two changes. The
  // power-up purchases keep the same order.
  GlobalValue::SyncToDisk();
}

void ShopControllerUI::Pick() {
  BallItemPresent* ball = currentBall.Get();
  // Clicking the ball already in use ends here, without a sound or a write.
  if (ball->ID == GlobalValue::ballPickedID()) return;
  PlayShopSound(&SoundManager::soundPickBall);
  GlobalValue::SetBallPickedID(ball->ID);
  GlobalValue::SyncToDisk();
  // The skin is set only after the new ID has been stored, so a ball already in the scene changes
  // without a reload.
  if (GameManager::Instance && GameManager::Instance->Ball) GameManager::Instance->Ball->SetBallSkin();
}

void ShopControllerUI::BuyMagnet() {
  if (!Spend(magnetPrice)) return;
  PlayShopSound(&SoundManager::soundBuyItem);
  GlobalValue::AddStoreMagnet(1);
  GlobalValue::SyncToDisk();
}

void ShopControllerUI::BuyShield() {
  if (!Spend(shieldPrice)) return;
  PlayShopSound(&SoundManager::soundBuyItem);
  GlobalValue::AddStoreShield(1);
  GlobalValue::SyncToDisk();
}

void ShopControllerUI::Buyx2() {
  if (!Spend(x2Price)) return;
  PlayShopSound(&SoundManager::soundBuyItem);
  GlobalValue::AddStoreX2(1);
  GlobalValue::SyncToDisk();
}

void ShopControllerUI::Describe(platform::ClassBuilder<ShopControllerUI>& c) {
  // The last field, moveToX, can be read but not set: its setter ignores the value and returns
  // false.
  c.Operation("Click", &ShopControllerUI::Click)
      .Operation("Next", &ShopControllerUI::Next)
      .Operation("Pre", &ShopControllerUI::Pre)
      .Operation("BuyMagnet", &ShopControllerUI::BuyMagnet)
      .Operation("BuyShield", &ShopControllerUI::BuyShield)
      .Operation("Buyx2", &ShopControllerUI::Buyx2)
      .Field("magnetPrice", &ShopControllerUI::magnetPrice)
      .Field("shieldPrice", &ShopControllerUI::shieldPrice)
      .Field("x2Price", &ShopControllerUI::x2Price)
      .Field("ballContainer", &ShopControllerUI::ballContainer)
      .Field("step", &ShopControllerUI::step)
      .Field("moveSpeed", &ShopControllerUI::moveSpeed)
      .Field("balls", &ShopControllerUI::balls)
      .Field("currentID", &ShopControllerUI::currentID)
      .Field("shopTargetPos", &ShopControllerUI::shopTargetPos)
      .Field("shopTargetRot", &ShopControllerUI::shopTargetRot)
      .Field("moveCameraToShopSpeed", &ShopControllerUI::moveCameraToShopSpeed)
      .Field(
          "moveToX", platform::ValueKind::Float,
          [](const ShopControllerUI& s) -> platform::Value { return s.moveToX; },
          [](ShopControllerUI&, const platform::Value&) { return false; });
}

}  // namespace rollway
