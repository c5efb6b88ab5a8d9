/*
 * Carries the ball through a run by answering engine callbacks. Each frame reads speed and
 * distance, updates the markers and looks for ground; each physics step adds the tilt to the
 * position; collisions remember the floor touched, and trigger contacts are sorted by tag.
 * `GameManager`'s state gates the distance, the fall check and the steering, and `isFalling` shuts
 * out further falls and triggers. Power-ups are flags in one table: a timed routine raises and
 * lowers them, while the markers, the diamond count and the obstacle rule read them.
 */
#include "ball/BallController.h"

#include <cmath>
#include <limits>

#include "ads/ReklamScript.h"
#include "audio/SoundManager.h"
#include "game/DevMode.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/Settings.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Preferences.h"
#include "world/CameraFollow.h"
#include "world/HandlePollObject.h"
#include "world/RunEffects.h"
#include "world/WorldOrigin.h"

namespace rollway {
namespace {

// Also false when there is no `GameManager`, so code behind a true answer uses
// `GameManager::Instance` without checking it again.
bool StateIs(GameManager::State state) {
  return GameManager::Instance && GameManager::Instance->state == state;
}

/// World z as the run's distance: at least 0, truncated toward zero, saturating at the int range.
std::int32_t DistanceOf(double z) {
  // Written as a negated test so that NaN gives 0 too; converting NaN to an integer is undefined.
  if (!(z > 0)) return 0;
  // A double holds 2147483647 exactly, so the cast below meets only values that fit: 12.9 becomes
  // 12.
  if (z >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(z);
}

}  // namespace

platform::RigidBody* BallController::Body() const { return rig.Get(); }

void BallController::OnStart() {
  platform::Transform& ball = GetTransform();
  originalPos = ball.Position();
  lastGround = originalPos;
  rig = Owner().Get<platform::RigidBody>();
  // A kinematic body stays put until `IPlay` releases it; an immediate restart skips the freeze.
  if (!GlobalValue::restartAndStartGameImmediately && rig) rig->SetKinematic(true);
  if (GameManager::Instance) GameManager::Instance->ballObj = Owner();
  const float x = static_cast<float>(platform::Random::Range(0, 360));
  const float y = static_cast<float>(platform::Random::Range(0, 360));
  const float z = static_cast<float>(platform::Random::Range(0, 360));
  ball.SetLocalEulerAngles({x, y, z});
  SetBallSkin();
}

void BallController::SetBallSkin() {
  const int id = GlobalValue::ballPickedID();
  auto* renderer = Owner().Get<platform::MeshRenderer>();
  // With 5 skins, ids 0 to 4 pass and 5 is already outside.
  if (renderer == nullptr || id < 0 || static_cast<std::size_t>(id) >= ballSkinMaterials.size()) return;
  renderer->SetSharedMaterial(ballSkinMaterials[static_cast<std::size_t>(id)]);
}

void BallController::OnFrame() {
  platform::Engine& engine = GetEngine();
  if (auto* input = engine.GetSystem<platform::Input>();
      input != nullptr && DevMode::enabled && input->WasPressed(platform::Key::R)) {
    if (platform::Preferences* store = engine.GetPreferences()) store->DeleteAll();
    GlobalValue::SyncToDisk();
  }
  // Cleared before the state is looked at: in a frame without a fall check, `GroundBelow` must not
  // hand out an older hit.
  groundBelow.reset();
  speed = rig ? glm::length(rig->Velocity()) : 0;
  if (ballTrailRenderer) ballTrailRenderer->SetEnabled(speed > 20);
  if (StateIs(GameManager::State::Playing)) {
    // Counted from where the run began, however far the world has been shifted back since.
    GameManager::Instance->ballDistance =
        DistanceOf(static_cast<double>(GetTransform().Position().z) + WorldOrigin::Shifted().z);
  }
  // Markers follow the flags every frame, so whoever changes `isUsing` (the routine, a game over,
  // the console) need not touch the marker.
  for (const TimedPowerUp& powerUp : powerUps) {
    if (powerUp.marker) powerUp.marker->SetActive(powerUp.isUsing);
  }
  if (StateIs(GameManager::State::Playing) && !isFalling) FallCheck();
}

// The frame's time is added first and wiped by a hit, so the timer holds the seconds since ground
// was last within 2 units. With the limit at 4, a single hit after 3.9 seconds starts the count
// again.
void BallController::FallCheck() {
  groundBelow.reset();
  noTouchPathTime += GetEngine().Time().DeltaTime();
  if (auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>()) {
    platform::RaycastHit hit;
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 down(0, -1, 0);
    // Rolling on a floor, the ray meets the floor the ball touches: no search of the world needed.
    if ((rig && physics->RaycastTouched(*rig, from, down, 2.0f, &hit)) ||
        physics->Raycast(from, down, 2.0f, &hit, &Owner())) {
      noTouchPathTime = 0;
      // The ball's own position, not the point hit: `RespawnPoint` measures floors against it.
      lastGround = GetTransform().Position();
      groundBelow = hit;
    }
  }
  if (noTouchPathTime > noTouchPathLimitToFall) StartRoutine(FallingCo());
}

void BallController::OnPhysicsStep() {
  if (!StateIs(GameManager::State::Playing)) return;
  const auto* input = GetEngine().GetSystem<platform::Input>();
  const glm::vec3 tilt = input != nullptr ? input->Accelerometer() : glm::vec3(0);
  // Straight onto the position, once per step and not scaled by the step: that is the feel of the
  // steering, and there is no sideways limit.
  if (isPlaying) GetTransform().Translate({Settings::SteeringTilt(tilt.x) * speedMobile, 0, 0});
  // After the move, so the camera follows the position this step has just set. It is called even
  // while `isPlaying` is false, as long as the state is Playing.
  if (GameManager::Instance->cameraFollow) GameManager::Instance->cameraFollow->FollowBall();
}

platform::Routine BallController::FallingCo() {
  // Set before the wait, so that `OnFrame` stops checking and does not start a second fall during
  // the 2 seconds.
  isFalling = true;
  GameManager::Instance->BallFalling();
  co_await platform::WaitSeconds(2);
  Owner().SetActive(false);
}

void BallController::IPlay() {
  isPlaying = true;
  // After a fall this flag is still set; left so, the fall check and the triggers would stay off.
  isFalling = false;
  if (!rig) rig = Owner().Get<platform::RigidBody>();
  if (rig) {
    rig->SetKinematic(false);
    rig->SetVelocity({0, 0, 0});
  }
}

void BallController::IGameOver() {
  // Stopping the routines below cuts `ActivePowerUpCo` off before it lowers its flag. A flag left
  // up would make `ActivePowerUp` refuse that power-up from then on.
  for (TimedPowerUp& powerUp : powerUps) powerUp.isUsing = false;
  isPlaying = false;
  StopAllRoutines();
}

namespace {

/// Just above the start of a floor slab (a scaled unit box), a step in: a floor's middle may hold an
/// obstacle, its start never does.
glm::vec3 FloorEntry(const platform::GameObject& floor) {
  const platform::Transform& t = floor.GetTransform();
  // In the unit box, y 0.5 is the top face and z -0.5 and 0.5 are its ends; the transform brings
  // in scale and slope.
  const glm::vec3 back = t.TransformPoint({0, 0.5f, -0.5f});
  const glm::vec3 front = t.TransformPoint({0, 0.5f, 0.5f});
  const float length = glm::length(front - back);
  // A slab with next to no length has no direction to normalise, so world forward stands in and
  // the division by zero is avoided.
  const glm::vec3 along = length > 1e-3f ? (front - back) / length : glm::vec3(0, 0, 1);
  // One unit in, but never past the middle: a slab 10 long gives 1, one 1.2 long gives 0.6.
  return back + along * std::min(1.0f, length * 0.5f) + glm::vec3(0, 0.6f, 0);
}

}  // namespace

glm::vec3 BallController::RespawnPoint() const {
  auto entryOf = [](const platform::GameObject& object) {
    return object.Get<platform::BoxCollider>() != nullptr
               ? FloorEntry(object)
               : object.GetTransform().Position() + glm::vec3(0, 1, 1);
  };
  if (blockPath) return entryOf(*blockPath);
  // That floor is gone: the floor left nearest to where the ball last had ground.
  const platform::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const platform::GameObject* floor : GetEngine().FindObjectsWithTag("Path")) {
    // Measured to the entry point, where the ball would be put, rather than to the floor's middle.
    const float d = glm::distance(entryOf(*floor), lastGround);
    if (d < best) {
      best = d;
      nearest = floor;
    }
  }
  // With no floor left at all, the ball goes back to where it started.
  return nearest != nullptr ? entryOf(*nearest) : originalPos;
}

// These are world positions kept between frames: with an offset of 1000 in z, a `lastGround` at
// 1010 becomes 10. Unshifted, it would be compared with floors that have already moved. The hit's
// distance and normal do not change in a shift.
void BallController::OnOriginShift(const glm::vec3& offset) {
  originalPos -= offset;
  lastGround -= offset;
  if (groundBelow) groundBelow->point -= offset;
}

void BallController::IOnRespawn() {
  GetTransform().SetPosition(RespawnPoint());
  Owner().SetActive(true);
  // Held still at the new place until `IPlay` lets it go.
  if (rig) rig->SetKinematic(true);
}

void BallController::OnCollisionBegin(const platform::Collision& collision) {
  if (!Enabled() || collision.gameObject == nullptr || !collision.gameObject->CompareTag("Path")) return;
  blockPath = collision.gameObject;
  if (!rig) return;
  const glm::vec3 velocity = rig->Velocity();
  // Drops only the sideways part. Steering moves the position and not the velocity, so a sideways
  // knock would otherwise carry on as drift.
  rig->SetVelocity({0, velocity.y, velocity.z});
  // `speed` is the value from the last `OnFrame`, not the velocity set just above. Over the limit,
  // the whole velocity is replaced.
  if (GameManager::Instance && speed > GameManager::Instance->speedBallAllow) {
    rig->SetVelocity(GameManager::Instance->vecBallHitPath);
  }
}

PerPowerUp<BallController::TimedPowerUp> BallController::PowerUpsAtRest() {
  PerPowerUp<TimedPowerUp> atRest;
  // Each row's duration replaces the struct's default of 15 seconds.
  for (const PowerUp& row : PowerUps::All()) atRest[row.kind].time = row.duration;
  return atRest;
}

void BallController::ActivePowerUp(PowerUpKind kind) {
  if (!powerUps[kind].isUsing) StartRoutine(ActivePowerUpCo(kind));
}

platform::Routine BallController::ActivePowerUpCo(PowerUpKind kind) {
  TimedPowerUp& powerUp = powerUps[kind];
  powerUp.isUsing = true;
  // The time is read as the wait begins, so a duration changed meanwhile counts from the next
  // firing.
  co_await platform::WaitSeconds(powerUp.time);
  powerUp.isUsing = false;
}

void BallController::OnTriggerBegin(platform::Collider& other) {
  if (!Enabled() || isFalling) return;
  platform::GameObject& object = other.Owner();
  if (object.CompareTag("Boost")) {
    if (rig) rig->AddForce({0, 0, boostForce});
    if (RunEffects::Instance) RunEffects::Instance->Boosted();
  } else if (object.CompareTag("Boost II")) {
    // Sets the velocity outright, so the ball leaves with the same speed however it came in,
    // whereas "Boost" adds to its motion.
    if (rig) rig->SetVelocity(boostForceII);
    if (RunEffects::Instance) RunEffects::Instance->Boosted();
  } else if (object.CompareTag("Dinamond")) {
    CollectDiamond(object);
  } else if (object.CompareTag("Falling")) {
    StartRoutine(FallingCo());
    ReklamScript::InsterstitialGoster();
  } else if (object.CompareTag("Finish")) {
    HitObstacle(object);
  } else if (object.CompareTag("NextLevel")) {
    if (SoundManager::Instance)
      SoundManager::PlaySfxAt(SoundManager::Instance->soundNextLevel, object.GetTransform().Position());
    if (GameManager::Instance) {
      // Raised before the effect is told, which therefore gets the new level: passing from 3
      // reports 4.
      GameManager::Instance->currentLevel += 1;
      if (RunEffects::Instance) RunEffects::Instance->GatePassed(GameManager::Instance->currentLevel);
    }
  }
}

void BallController::CollectDiamond(platform::GameObject& diamond) {
  if (SoundManager::Instance)
    SoundManager::PlaySfxAt(SoundManager::Instance->soundCollectGem, 0.35f,
                            diamond.GetTransform().Position());
  GlobalValue::AddStoreDiamond(IsUsing(PowerUpKind::X2) ? 2 : 1);
  if (RunEffects::Instance) RunEffects::Instance->DiamondTaken(diamond.GetTransform().Position());
  if (HandlePollObject::Instance) {
    HandlePollObject::Instance->GetAvailableObj(true).GetTransform().SetPosition(
        diamond.GetTransform().Position());
  }
  // Last, because the sound, the effect and the pooled object above all read the diamond's
  // position.
  GetEngine().Destroy(diamond);
}

void BallController::HitObstacle(platform::GameObject& obstacle) {
  platform::Engine& engine = GetEngine();
  if (auto* app = engine.GetSystem<platform::AppServices>()) app->Vibrate();
  if (destroyFX) engine.Instantiate(*destroyFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  if (RunEffects::Instance)
    RunEffects::Instance->ObstacleHit(GetTransform().Position(), IsUsing(PowerUpKind::Shield));
  // The shield removes the obstacle and returns before the game over. It is not used up: the flag
  // stays until its time runs out, so further obstacles go the same way.
  if (IsUsing(PowerUpKind::Shield)) {
    obstacle.SetActive(false);
    return;
  }
  if (GameManager::Instance) GameManager::Instance->GameOverDelay(1);
  if (SoundManager::Instance)
    SoundManager::PlaySfxAt(SoundManager::Instance->soundBallExplosion, obstacle.GetTransform().Position());
  Owner().SetActive(false);
}

void BallController::Describe(platform::ClassBuilder<BallController>& c) {
  c.Operation("SetBallSkin", &BallController::SetBallSkin)
      .Operation("IPlay", &BallController::IPlay)
      .Field("speedMobile", &BallController::speedMobile)
      .Field("speedPC", &BallController::speedPC)
      .Field("speed", &BallController::speed)
      .Field("boostForce", &BallController::boostForce)
      .Field("boostForceII", &BallController::boostForceII)
      .Field("blockPath", &BallController::blockPath)
      .ReadOnlyField("skin", platform::ValueKind::Text, [](const BallController& ball) -> platform::Value {
        const auto* renderer = ball.Owner().Get<platform::MeshRenderer>();
        return renderer != nullptr && renderer->SharedMaterial() ? renderer->SharedMaterial()->name
                                                                 : std::string("none");
      });
  for (const PowerUp& row : PowerUps::All()) {
    // Copied so that the lambdas below hold the kind by value; they are kept after this loop's
    // `row` is gone.
    const PowerUpKind kind = row.kind;
    c.Operation(row.ballOperation, [kind](BallController& ball) { ball.ActivePowerUp(kind); })
        .Field(
            row.ballDuration, platform::ValueKind::Float,
            [kind](const BallController& ball) -> platform::Value { return ball.powerUps[kind].time; },
            [kind](BallController& ball, const platform::Value& value) {
              // The value must already hold a float, as `std::get` throws on another type.
              ball.powerUps[kind].time = std::get<float>(value);
              return true;
            })
        .Field(
            row.ballFlag, platform::ValueKind::Bool,
            [kind](const BallController& ball) -> platform::Value { return ball.powerUps[kind].isUsing; },
            [kind](BallController& ball, const platform::Value& value) {
              // Sets the flag alone and starts no timer: raised here, it stays up until something
              // lowers it, such as a game over.
              ball.powerUps[kind].isUsing = std::get<bool>(value);
              return true;
            });
  }
}

}  // namespace rollway
