/*
 * Places the camera at the ball's position plus a follow offset, and swaps or blends that offset
 * as the game moves from menu to run. OnStart records the run's offset and rotation first, then
 * may move to the menu pose; IPlay leads back to the recorded pose, at once or by a glide. The
 * shop glides set the transform directly instead, and hold off the menu's sway through a shared
 * flag until the camera is back.
 */
#include "world/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/render/Camera.h"
#include "world/CameraSight.h"

namespace rollway {

void CameraFollow::OnStart() {
  platform::Transform& camera = GetTransform();
  camera.SetPosition(beginPos);
  camera.SetEulerAngles(beginRot);
  originalRotation = camera.EulerAngles();
  if (GameManager::Instance && GameManager::Instance->Ball) {
    // Has to be taken while the camera still stands at beginPos: PlaceInMenuView below moves it. A
    // camera at (0, 5, -8) and a ball at (0, 1, 0) give (0, 4, -8).
    offset = camera.Position() - GameManager::Instance->Ball->GetTransform().Position();
  }
  followOffset = offset;
  if (useMenuView && GameManager::Instance && GameManager::Instance->state == GameManager::State::Menu) {
    inMenuView = true;
    PlaceInMenuView();
  }
}

void CameraFollow::PlaceInMenuView() {
  // The swing stays to one side (0 to the full angle) so the yaw never reads back just under 360:
  // the glides to the shop mix the angles as plain numbers and would turn the long way round.
  const float phase = menuSwayPeriod > 0 ? menuSeconds / menuSwayPeriod : 0;
  // A raised cosine: with 10 degrees and a period of 20 s, the yaw is 0 at the start, 5 after 5 s,
  // 10 after 10 s and 0 again at 20 s. A period of 0 or less keeps it at 0.
  const float yaw = menuSwayDegrees * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase));
  // The offset and the heading turn by the same yaw, which keeps the ball in place on the screen
  // while the background moves.
  followOffset = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * menuOffset;
  GetTransform().SetRotation(platform::EulerToQuaternion(menuRot + glm::vec3(0, yaw, 0)));
  FollowBall();
}

void CameraFollow::OnFrame() {
  if (!GameManager::Instance) return;
  if (inMenuView && GameManager::Instance->state == GameManager::State::Menu) {
    menuDrawn = true;
    // menuSeconds stands still along with the camera, so after the shop the swing goes on from the
    // pose it stopped at, without a jump.
    if (!atShop && menuSwayDegrees != 0) {
      menuSeconds += GetEngine().Time().DeltaTime();
      PlaceInMenuView();
    }
  }
  // During a fall the position is left alone and only the view turns after the ball.
  if (GameManager::Instance->state != GameManager::State::Falling || !GameManager::Instance->Ball) return;
  GetTransform().LookAt(GameManager::Instance->Ball->GetTransform().Position(), {0, 1, 0});
}

void CameraFollow::FollowBall() {
  if (!GameManager::Instance || !GameManager::Instance->Ball) return;
  GetTransform().SetPosition(GameManager::Instance->Ball->GetTransform().Position() + followOffset);
}

void CameraFollow::IPlay() {
  // Only OnStart sets inMenuView, so a later IPlay leaves the pose untouched.
  if (!inMenuView) return;
  inMenuView = false;
  if (menuDrawn && menuGlideTime > 0) {
    StartRoutine(GlideFromMenuCo());
    return;
  }
  // followOffset must change before FollowBall, which reads it; otherwise the camera would stay at
  // the menu's distance.
  followOffset = offset;
  GetTransform().SetEulerAngles(originalRotation);
  FollowBall();
}

platform::Routine CameraFollow::GlideFromMenuCo() {
  const glm::quat from = GetTransform().Rotation();
  const glm::quat to = platform::EulerToQuaternion(originalRotation);
  const glm::vec3 fromOffset = followOffset;
  float elapsed = 0;
  while (elapsed < menuGlideTime) {
    // A run that ends at once (a fall from the start) is watched from where the glide got to.
    if (!GameManager::Instance || GameManager::Instance->state != GameManager::State::Playing) co_return;
    elapsed += GetEngine().Time().DeltaTime();
    // Eases in and out: with a glide of 0.8 s, 0.2 s gives a ratio of 0.25 and a t of about 0.16.
    // The cap at 1 makes the last step land exactly on the run pose.
    const float t = glm::smoothstep(0.0f, 1.0f, std::min(elapsed / menuGlideTime, 1.0f));
    // Blending the offset, not the position, lets the camera keep up with a ball that is already
    // rolling.
    followOffset = glm::mix(fromOffset, offset, t);
    GetTransform().SetRotation(glm::slerp(from, to, t));
    FollowBall();
    co_await platform::NextFrame();
  }
}

float CameraFollow::Reach() const {
  platform::Camera* view = reachView.Get();
  if (view == nullptr || view->DestroyRequested()) {
    view = Owner().Get<platform::Camera>();
    // Infinity makes CameraSight count any finite distance as in sight; the camera is looked up
    // again on the next call.
    if (view == nullptr) return std::numeric_limits<float>::infinity();
    reachView = view;
  }
  // FarCorner reads just these two values of the camera, so a replacement camera with the same
  // pair can keep the stored result.
  if (view->fieldOfView != reachFieldOfView || view->farClipPlane != reachFarClipPlane) {
    reachFieldOfView = view->fieldOfView;
    reachFarClipPlane = view->farClipPlane;
    reach = CameraSight::FarCorner(*view);
  }
  return reach;
}

void CameraFollow::OnOriginShift(const glm::vec3& shift) { startPos -= shift; }

// Undoes the turn that LookAt gave the camera during the fall.
void CameraFollow::IOnRespawn() { GetTransform().SetEulerAngles(originalRotation); }

void CameraFollow::HoldWidth(float share) {
  // The carousel's balls stand across the shop's view: on an ultra-wide screen the ones at the
  // sides would be drawn stretched, so the shop's view is no wider than a 16:9 screen's.
  if (auto* view = Owner().Get<platform::Camera>()) view->holdWidth = share;
}

void CameraFollow::MoveToShop(const glm::vec3& pos, const glm::vec3& rot, float speed, bool moveToShop) {
  // Set before the glide starts, or OnFrame would go on writing the sway's pose over it.
  if (moveToShop) atShop = true;
  StartRoutine(moveToShop ? MoveToShopCo(pos, rot, speed) : MoveBackFromShopCo(pos, rot, speed));
}

platform::Routine CameraFollow::MoveToShopCo(glm::vec3 pos, glm::vec3 rot, float speed) {
  float percent = 0;
  // Kept in members because MoveBackFromShopCo needs them after this routine has ended, and
  // OnOriginShift corrects startPos in between.
  startPos = GetTransform().Position();
  startRot = GetTransform().EulerAngles();
  while (percent < 1) {
    // Progress runs from 0 to 1, so a speed of 2 takes half a second; speed must be above 0 for
    // the loop to end.
    percent += speed * GetEngine().Time().DeltaTime();
    const float t = std::clamp(percent, 0.0f, 1.0f);
    GetTransform().SetPosition(glm::mix(startPos, pos, t));
    GetTransform().SetEulerAngles(glm::mix(startRot, rot, t));  // plain numbers: no shortest way
    HoldWidth(t);
    co_await platform::NextFrame();
  }
}

platform::Routine CameraFollow::MoveBackFromShopCo(glm::vec3 pos, glm::vec3 rot, float speed) {
  float percent = 0;
  while (percent < 1) {
    percent += speed * GetEngine().Time().DeltaTime();
    const float t = std::clamp(percent, 0.0f, 1.0f);
    // Starts from the given pos, not from where the camera stands, so the caller passes the same
    // viewpoint as on the way there.
    GetTransform().SetPosition(glm::mix(pos, startPos, t));
    GetTransform().SetEulerAngles(glm::mix(rot, startRot, t));
    HoldWidth(1 - t);
    co_await platform::NextFrame();
  }
  atShop = false;
}

void CameraFollow::Describe(platform::ClassBuilder<CameraFollow>& c) {
  c.Operation("FollowBall", &CameraFollow::FollowBall)
      .Field("beginPos", &CameraFollow::beginPos)
      .Field("beginRot", &CameraFollow::beginRot)
      .Field("useMenuView", &CameraFollow::useMenuView)
      .Field("menuOffset", &CameraFollow::menuOffset)
      .Field("menuRot", &CameraFollow::menuRot)
      .Field("menuGlideTime", &CameraFollow::menuGlideTime)
      .Field("menuSwayDegrees", &CameraFollow::menuSwayDegrees)
      .Field("menuSwayPeriod", &CameraFollow::menuSwayPeriod);
}

}  // namespace rollway
