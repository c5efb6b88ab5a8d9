/*
 * Judges by distance along z alone whether something may be in the game camera's view, erring
 * towards visible. The limit comes from CameraFollow::Reach, which stores what FarCorner works
 * out.
 */
#include "world/CameraSight.h"

#include <cmath>

#include "game/GameManager.h"
#include "platform/render/Camera.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

// The widest screen counted for: three times as wide as high.
constexpr float kWidestAspect = 3;

}  // namespace

float CameraSight::FarCorner(const platform::Camera& view) {
  const float halfHeight = std::tan(glm::radians(view.fieldOfView) / 2);
  // The corner lies 1 ahead, h up and 3h aside, times the far plane: 60 degrees and 100 give about
  // 208.
  return view.farClipPlane * std::sqrt(1 + halfHeight * halfHeight * (1 + kWidestAspect * kWidestAspect));
}

bool CameraSight::Reaches(const glm::vec3& position) {
  const CameraFollow* rig = GameManager::Instance ? GameManager::Instance->cameraFollow.Get() : nullptr;
  if (rig == nullptr) return true;
  return std::fabs(position.z - rig->GetTransform().Position().z) <= rig->Reach();
}

bool CameraSight::Reaches(const platform::Transform& moving) {
  const platform::Transform* anchor = moving.Parent() != nullptr ? moving.Parent() : &moving;
  return Reaches(anchor->Position());
}

}  // namespace rollway
