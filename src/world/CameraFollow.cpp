#include "world/CameraFollow.h"

#include <algorithm>
#include <glm/common.hpp>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"

namespace rollway {

void CameraFollow::OnStart() {
  platform::Transform& camera = GetTransform();
  camera.SetPosition(beginPos);
  camera.SetEulerAngles(beginRot);
  originalRotation = camera.EulerAngles();
  if (GameManager::Instance && GameManager::Instance->Ball) {
    offset = camera.Position() - GameManager::Instance->Ball->GetTransform().Position();
  }
}

void CameraFollow::OnFrame() {
  if (!GameManager::Instance || GameManager::Instance->state != GameManager::State::Falling) return;
  if (!GameManager::Instance->Ball) return;
  GetTransform().LookAt(GameManager::Instance->Ball->GetTransform().Position(), {0, 1, 0});
}

void CameraFollow::FollowBall() {
  if (!GameManager::Instance || !GameManager::Instance->Ball) return;
  GetTransform().SetPosition(GameManager::Instance->Ball->GetTransform().Position() + offset);
}

void CameraFollow::OnOriginShift(const glm::vec3& shift) { startPos -= shift; }

void CameraFollow::IOnRespawn() { GetTransform().SetEulerAngles(originalRotation); }

void CameraFollow::MoveToShop(const glm::vec3& pos, const glm::vec3& rot, float speed, bool moveToShop) {
  StartRoutine(moveToShop ? MoveToShopCo(pos, rot, speed) : MoveBackFromShopCo(pos, rot, speed));
}

platform::Routine CameraFollow::MoveToShopCo(glm::vec3 pos, glm::vec3 rot, float speed) {
  float percent = 0;
  startPos = GetTransform().Position();
  startRot = GetTransform().EulerAngles();
  while (percent < 1) {
    percent += speed * GetEngine().Time().DeltaTime();
    const float t = std::clamp(percent, 0.0f, 1.0f);
    GetTransform().SetPosition(glm::mix(startPos, pos, t));
    GetTransform().SetEulerAngles(glm::mix(startRot, rot, t));  // plain numbers: no shortest way
    co_await platform::NextFrame();
  }
}

platform::Routine CameraFollow::MoveBackFromShopCo(glm::vec3 pos, glm::vec3 rot, float speed) {
  float percent = 0;
  while (percent < 1) {
    percent += speed * GetEngine().Time().DeltaTime();
    const float t = std::clamp(percent, 0.0f, 1.0f);
    GetTransform().SetPosition(glm::mix(pos, startPos, t));
    GetTransform().SetEulerAngles(glm::mix(rot, startRot, t));
    co_await platform::NextFrame();
  }
}

void CameraFollow::Describe(platform::ClassBuilder<CameraFollow>& c) {
  c.Operation("FollowBall", &CameraFollow::FollowBall)
      .Field("beginPos", &CameraFollow::beginPos)
      .Field("beginRot", &CameraFollow::beginRot);
}

}  // namespace rollway
