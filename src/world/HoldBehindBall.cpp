/*
 * Moves its object each frame to the ball's last ground position plus the offset, so it rests
 * whenever that position does.
 */
#include "world/HoldBehindBall.h"

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Transform.h"

namespace rollway {

void HoldBehindBall::OnFrame() {
  // Without a manager or a ball the object stays where it is.
  if (!GameManager::Instance || !GameManager::Instance->Ball) return;
  GetTransform().SetPosition(GameManager::Instance->Ball->LastGroundPosition() + offset);
}

void HoldBehindBall::Describe(platform::ClassBuilder<HoldBehindBall>& c) {
  c.Field("offset", &HoldBehindBall::offset);
}

}  // namespace rollway
