#include "hazards/DepartBoxTrap.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"

namespace rollway {

void DepartBoxTrap::OnStart() {
  if (boxLeft) oriLeftBoxPos = boxLeft->GetTransform().LocalPosition();
  if (boxRight) oriRightBoxPos = boxRight->GetTransform().LocalPosition();
}

void DepartBoxTrap::OnFrame() {
  if (!isWorking) {
    if (GameManager::Instance && GameManager::Instance->Ball) {
      const glm::vec3 ball = GameManager::Instance->Ball->GetTransform().Position();
      // Strictly nearer: a ball at exactly the distance does not set it off.
      if (glm::distance(GetTransform().Position(), ball) < detectPlayerDistance) isWorking = true;
    }
    return;  // the boxes start moving in the next frame
  }
  // The clamp absorbs the overshoot of the last step: at moveSpeed 4 and 0.1 s frames, percent
  // goes 0.4, 0.8, then 1 instead of 1.2.
  percent = std::clamp(percent + GetEngine().Time().DeltaTime() * moveSpeed, 0.0f, 1.0f);
  if (boxLeft)
    boxLeft->GetTransform().SetLocalPosition(oriLeftBoxPos + (localLeftPos - oriLeftBoxPos) * percent);
  if (boxRight) {
    boxRight->GetTransform().SetLocalPosition(oriRightBoxPos + (localRightPos - oriRightBoxPos) * percent);
  }
  // The exact comparison works because the clamp returns 1.0f itself once the sum reaches or
  // passes it.
  if (percent == 1) {
    // Exactly on target in the last frame, whatever the rounding of the blend.
    if (boxLeft) boxLeft->GetTransform().SetLocalPosition(localLeftPos);
    if (boxRight) boxRight->GetTransform().SetLocalPosition(localRightPos);
    GetEngine().Destroy(*this);
  }
}

void DepartBoxTrap::Describe(platform::ClassBuilder<DepartBoxTrap>& c) {
  c.Field("boxLeft", &DepartBoxTrap::boxLeft)
      .Field("boxRight", &DepartBoxTrap::boxRight)
      .Field("localLeftPos", &DepartBoxTrap::localLeftPos)
      .Field("localRightPos", &DepartBoxTrap::localRightPos)
      .Field("moveSpeed", &DepartBoxTrap::moveSpeed)
      .ReadOnlyField("isWorking", platform::ValueKind::Bool,
                     [](const DepartBoxTrap& trap) { return platform::Value(trap.isWorking); });
}

}  // namespace rollway
