#pragma once

#include <glm/vec3.hpp>
#include <limits>

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace rollway {

/// The game camera: keeps its offset to the ball while a run is played, watches the ball fall,
/// resets its rotation on respawn, and glides to the shop's viewpoint and back.
class CameraFollow : public platform::Component, public IListener, public platform::OriginShiftListener {
 public:
  /// Pose before the first frame: the one a run is watched from.
  glm::vec3 beginPos{0, 0, 0};
  glm::vec3 beginRot{0, 0, 0};
  /// With `useMenuView`, while the start menu shows, the camera stands at the ball plus
  /// `menuOffset`, turned by `menuRot`, so the ball shows where the menu leaves room for it; when
  /// the run begins it glides to its run pose over `menuGlideTime` seconds (at once when the run
  /// begins before the menu was ever drawn, as after a restart).
  bool useMenuView = false;
  glm::vec3 menuOffset{0, 0, 0};
  glm::vec3 menuRot{0, 0, 0};
  float menuGlideTime = 0.8f;
  /// Meanwhile it swings slowly round the ball, by up to `menuSwayDegrees` to one side and back
  /// every `menuSwayPeriod` seconds of game time, so the world drifts past behind the menu while the
  /// ball stays where it is on the screen. It holds still while the shop has the camera.
  float menuSwayDegrees = 0;
  float menuSwayPeriod = 20;

  /// Camera at the ball's position plus the offset taken before the first frame.
  void FollowBall();
  /// Glides to (`moveToShop`) or back from the shop viewpoint at `speed` progress per second.
  void MoveToShop(const glm::vec3& pos, const glm::vec3& rot, float speed, bool moveToShop);

  void IPlay() override;
  void IOnRespawn() override;
  /// The place a glide back from the shop returns to moves with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  glm::vec3 Offset() const { return offset; }
  /// How far ahead or behind along the path the `Camera` on this object may draw anything
  /// (`CameraSight::FarCorner`); infinite without one.
  float Reach() const;

  static void Describe(platform::ClassBuilder<CameraFollow>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  platform::Routine MoveToShopCo(glm::vec3 pos, glm::vec3 rot, float speed);
  platform::Routine MoveBackFromShopCo(glm::vec3 pos, glm::vec3 rot, float speed);
  /// How far the camera holds its view to the width of a 16:9 screen (`Camera::holdWidth`).
  void HoldWidth(float share);
  platform::Routine GlideFromMenuCo();
  /// Stands at the menu's pose for the sway's time now.
  void PlaceInMenuView();

  glm::vec3 offset{0, 0, 0};
  // What `FollowBall` keeps to the ball now: the menu's offset, the run's, or one between them.
  glm::vec3 followOffset{0, 0, 0};
  bool inMenuView = false;
  bool menuDrawn = false;
  float menuSeconds = 0;
  // From a glide to the shop until the glide back has ended: the shop's routines move the camera.
  bool atShop = false;
  glm::vec3 originalRotation{0, 0, 0};
  glm::vec3 startPos{0, 0, 0};
  glm::vec3 startRot{0, 0, 0};
  // `Reach` is asked by every gem and obstacle each frame, and the view seldom changes: while
  // `reachView` is alive and not on its way out (so still the first camera here) and its field of
  // view and far plane are the two kept beside it, `reach` is its reach. NaN matches nothing.
  mutable platform::Ref<platform::Camera> reachView;
  mutable float reachFieldOfView = std::numeric_limits<float>::quiet_NaN();
  mutable float reachFarClipPlane = std::numeric_limits<float>::quiet_NaN();
  mutable float reach = 0;
};

}  // namespace rollway
