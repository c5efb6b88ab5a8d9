#pragma once

#include <glm/vec3.hpp>

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"

namespace rollway {

/// The game camera: keeps its offset to the ball while a run is played, watches the ball fall,
/// resets its rotation on respawn, and glides to the shop's viewpoint and back.
class CameraFollow : public platform::Component, public IListener, public platform::OriginShiftListener {
 public:
  /// Pose before the first frame.
  glm::vec3 beginPos{0, 0, 0};
  glm::vec3 beginRot{0, 0, 0};

  /// Camera at the ball's position plus the offset taken before the first frame.
  void FollowBall();
  /// Glides to (`moveToShop`) or back from the shop viewpoint at `speed` progress per second.
  void MoveToShop(const glm::vec3& pos, const glm::vec3& rot, float speed, bool moveToShop);

  void IOnRespawn() override;
  /// The place a glide back from the shop returns to moves with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  glm::vec3 Offset() const { return offset; }

  static void Describe(platform::ClassBuilder<CameraFollow>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  platform::Routine MoveToShopCo(glm::vec3 pos, glm::vec3 rot, float speed);
  platform::Routine MoveBackFromShopCo(glm::vec3 pos, glm::vec3 rot, float speed);

  glm::vec3 offset{0, 0, 0};
  glm::vec3 originalRotation{0, 0, 0};
  glm::vec3 startPos{0, 0, 0};
  glm::vec3 startRot{0, 0, 0};
};

}  // namespace rollway
