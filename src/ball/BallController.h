#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "game/IListener.h"
#include "game/PowerUps.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/OriginShift.h"
#include "platform/core/Template.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"

namespace platform {
class RigidBody;
}

namespace rollway {

/// The player ball: frozen until play starts, steered sideways by the device's tilt, reporting the
/// run's distance, falling after too long without ground, showing its power-up markers, wearing the
/// picked skin, and put back on the path after a continue. Its object carries the tag "Player".
class BallController : public platform::Component, public IListener, public platform::OriginShiftListener {
 public:
  /// Sideways displacement per physics step per unit of the accelerometer's x.
  float speedMobile = 0.145f;
  /// Kept for the desktop tuning; nothing reads it.
  float speedPC = 0.06125f;
  platform::Ref<platform::TrailRenderer> ballTrailRenderer;
  platform::TemplateRef destroyFX;
  /// Length of the body's velocity, refreshed every frame.
  float speed = 0;
  float boostForce = 100;
  glm::vec3 boostForceII{0, -6.1f, 12.2f};
  /// The last path piece collided with: the respawn point.
  platform::Ref<platform::GameObject> blockPath;
  std::vector<platform::MaterialRef> ballSkinMaterials;
  /// A power-up on the ball. By name (the console's), each is reached as its row in `PowerUps`
  /// names it: `shieldTime` and `isUsingShield`, `magnetTime` and `isUsingMagnet`, ...
  struct TimedPowerUp {
    /// Seconds it runs once fired.
    float time = 15;
    /// True while it runs.
    bool isUsing = false;
    /// Shown while it runs, hidden otherwise (the magnet's carries its pull).
    platform::Ref<platform::GameObject> marker;
  };
  PerPowerUp<TimedPowerUp> powerUps = PowerUpsAtRest();

  /// The picked skin (`GlobalValue.ballPickedID`) on the ball's renderer; an id outside the skins
  /// changes nothing.
  void SetBallSkin();

  /// Fires a power-up for its `time` (by name, its row's `ballOperation`: `ActiveShield`, ...). A
  /// power-up that is running is neither restarted nor extended. The HUD's buttons and the random
  /// boxes call this.
  void ActivePowerUp(PowerUpKind kind);
  bool IsUsing(PowerUpKind kind) const { return powerUps[kind].isUsing; }

  void IPlay() override;
  void IGameOver() override;
  void IOnRespawn() override;
  /// Where it started and last had ground move with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  bool IsPlaying() const { return isPlaying; }
  bool IsFalling() const { return isFalling; }
  float NoTouchPathTime() const { return noTouchPathTime; }
  /// Where the ball was when its downward ray last found ground (its start before that).
  glm::vec3 LastGroundPosition() const { return lastGround; }
  /// The ground the fall check's ray found under the ball in this frame, if it found any.
  const std::optional<platform::RaycastHit>& GroundBelow() const { return groundBelow; }
  platform::RigidBody* Body() const;

  static void Describe(platform::ClassBuilder<BallController>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionBegin(const platform::Collision& collision) override;
  void OnTriggerBegin(platform::Collider& other) override;

 private:
  platform::Routine FallingCo();
  platform::Routine ActivePowerUpCo(PowerUpKind kind);
  static PerPowerUp<TimedPowerUp> PowerUpsAtRest();
  /// An obstacle met: vibration, the burst at the ball, and the shield's rule.
  void HitObstacle(platform::GameObject& obstacle);
  void CollectDiamond(platform::GameObject& diamond);
  /// Where a continue puts the ball: on the floor it last rolled on, or the nearest one left.
  glm::vec3 RespawnPoint() const;
  void FallCheck();

  platform::Ref<platform::RigidBody> rig;
  bool isFalling = false;
  glm::vec3 originalPos{0, 0, 0};
  float noTouchPathTime = 0;
  float noTouchPathLimitToFall = 4;
  bool isPlaying = false;
  glm::vec3 lastGround{0, 0, 0};
  std::optional<platform::RaycastHit> groundBelow;
};

}  // namespace rollway
