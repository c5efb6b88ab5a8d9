/*
 * Runs one carousel ball frame by frame: the ball grows while its ID matches the one the shop
 * reports as centred and shrinks otherwise, then reads its owned and picked flags from the store.
 */
#include "ui/BallItemPresent.h"

#include <algorithm>

#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "ui/ShopControllerUI.h"

namespace rollway {

void BallItemPresent::OnFrame() {
  const BallItemPresent* centred =
      ShopControllerUI::Instance ? ShopControllerUI::Instance->currentBallPresent() : nullptr;
  const float change = scaleSpeed * GetEngine().Time().DeltaTime();
  scale += centred != nullptr && centred->ID == ID ? change : -change;
  // The scale starts at 0, so the first frame already lifts it to 1. With speed 3 and centre scale
  // 2, the swell takes a third of a second. The inner max keeps the bounds ordered when
  // scaleCenter is below 1.
  scale = std::clamp(scale, 1.0f, std::max(1.0f, scaleCenter));
  GetTransform().SetLocalScale({scale, scale, scale});
  // Once true, the flag is not read again, so a ball the scene marks as owned stays owned.
  if (!isUnlocked) isUnlocked = GlobalValue::isBallUnlocked(ID);
  isPicked = ID == GlobalValue::ballPickedID();
}

void BallItemPresent::Describe(platform::ClassBuilder<BallItemPresent>& c) {
  c.Field("ID", &BallItemPresent::ID)
      .Field("price", &BallItemPresent::price)
      .Field("scaleCenter", &BallItemPresent::scaleCenter)
      .Field("scaleSpeed", &BallItemPresent::scaleSpeed)
      .Field("isUnlocked", &BallItemPresent::isUnlocked)
      .Field("isPicked", &BallItemPresent::isPicked)
      .ReadOnlyField("scale", platform::ValueKind::Float,
                     [](const BallItemPresent& b) -> platform::Value { return b.scale; });
}

}  // namespace rollway
