#include "world/CameraSight.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/GameManager.h"
#include "platform/render/Camera.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

// The widest screen counted for: three times as wide as high.
constexpr float kWidestAspect = 3;

/// How far from the camera the corners of its far plane lie.
float FarCorner(const platform::Camera& view) {
  const float halfHeight = std::tan(glm::radians(view.fieldOfView) / 2);
  return view.farClipPlane * std::sqrt(1 + halfHeight * halfHeight * (1 + kWidestAspect * kWidestAspect));
}

}  // namespace

bool CameraSight::Reaches(const glm::vec3& position) {
  // Asked by every gem and obstacle each frame: the camera is looked at again only once it has moved
  // or its view has widened or narrowed (no two changes of any transforms share a version, so another
  // camera cannot pass for this one).
  struct Seen {
    const platform::Transform* camera = nullptr;
    std::uint64_t version = 0;
    float fieldOfView = 0;
    float farClipPlane = 0;
    float z = 0;
    float reach = 0;
  };
  thread_local Seen seen;
  const CameraFollow* rig = GameManager::Instance ? GameManager::Instance->cameraFollow.Get() : nullptr;
  if (rig == nullptr) return true;
  const platform::Transform& camera = rig->GetTransform();
  const std::uint64_t version = camera.HierarchyVersion();
  const auto* view = rig->Owner().Get<platform::Camera>();
  const float fieldOfView = view != nullptr ? view->fieldOfView : 0;
  const float farClipPlane = view != nullptr ? view->farClipPlane : 0;
  if (seen.camera != &camera || seen.version != version || seen.fieldOfView != fieldOfView ||
      seen.farClipPlane != farClipPlane) {
    seen = {&camera,
            version,
            fieldOfView,
            farClipPlane,
            camera.Position().z,
            view != nullptr ? FarCorner(*view) : std::numeric_limits<float>::infinity()};
  }
  return std::fabs(position.z - seen.z) <= seen.reach;
}

bool CameraSight::Reaches(const platform::Transform& moving) {
  const platform::Transform* anchor = moving.Parent() != nullptr ? moving.Parent() : &moving;
  return Reaches(anchor->Position());
}

}  // namespace rollway
