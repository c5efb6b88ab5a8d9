/*
 * Flies its object straight at the ball at constant speed, aiming anew each frame at where the
 * ball is now.
 */
#include "ball/MoveToPlayer_Magnet.h"

#include <glm/geometric.hpp>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"

namespace rollway {

void MoveToPlayer_Magnet::OnFrame() {
  if (!GameManager::Instance || !GameManager::Instance->Ball) return;
  const glm::vec3 target = GameManager::Instance->Ball->GetTransform().Position();
  platform::Transform& transform = GetTransform();
  const glm::vec3 from = transform.Position();
  const glm::vec3 towards = target - from;
  const float distance = glm::length(towards);
  const float reach = kSpeed * GetEngine().Time().DeltaTime();
  // Landing on the target once it is within reach prevents overshooting and keeps a zero distance
  // out of the division.
  transform.SetPosition(distance <= reach ? target : from + towards * (reach / distance));
}

}  // namespace rollway
