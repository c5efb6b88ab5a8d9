#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleBurst.h"

namespace platform {
class Camera;
class ParticleSystem;
}  // namespace platform

namespace rollway {

class CameraShake;
class LevelBanner;

/// What the player sees when something happens in a run, beyond the thing itself: the ball tells it
/// what happened, as it happens, and this turns each event into its look.
///
/// - A boost: a jolt of the camera and speed streaks rushing past for `streakTime` seconds.
/// - A diamond taken: sparkles where it was.
/// - A level gate passed: a flash of the screen and the banner "LEVEL N".
/// - An obstacle hit: sparks and a burst where the ball is, a harder jolt and a red flash (with the
///   shield up, a blue burst and a lighter jolt instead).
///
/// Everything is drawn from the particles' own random source and runs on game time, and none of it
/// moves the camera or anything else the game reads: a run plays the same with or without it.
class RunEffects : public platform::Component {
 public:
  static platform::Ref<RunEffects> Instance;

  platform::Ref<platform::ParticleSystem> particles;
  platform::Ref<CameraShake> shake;
  /// The camera whose picture flashes (its `tint`).
  platform::Ref<platform::Camera> camera;
  platform::Ref<LevelBanner> banner;

  platform::ParticleBurst sparkles = Sparkles();
  platform::ParticleBurst sparks = Sparks();
  platform::ParticleBurst shieldSparks = ShieldSparks();
  platform::ParticleBurst streak = Streak();

  /// Seconds of streaks after a boost and how many a second; they start between `streakAhead`
  /// units ahead of the camera, and between `streakRing` units off its line of sight.
  float streakTime = 0.9f;
  float streakRate = 80;
  glm::vec2 streakAhead{8, 22};
  glm::vec2 streakRing{2.5f, 6.5f};
  /// Jolts: strength in pixels, and seconds.
  float boostShake = 4;
  float boostShakeTime = 0.3f;
  float hitShake = 12;
  float hitShakeTime = 0.5f;
  float shieldShake = 6;
  /// Flashes: the colour laid over the picture at its strongest (alpha), and seconds.
  glm::vec4 gateFlash{1.0f, 0.95f, 0.75f, 0.45f};
  glm::vec4 hitFlash{1.0f, 0.25f, 0.15f, 0.3f};
  float flashTime = 0.4f;

  /// The ball crossed a boost pad.
  void Boosted();
  /// The ball took the diamond that was at `position`.
  void DiamondTaken(const glm::vec3& position);
  /// The ball passed a level gate into `level`.
  void GatePassed(int level);
  /// The ball, at `position`, hit an obstacle; `shielded` when the shield took it.
  void ObstacleHit(const glm::vec3& position, bool shielded);

  /// The flash laid over the picture now (alpha 0: none), and the seconds it has left.
  glm::vec4 FlashNow() const;
  float FlashLeft() const { return flashLeft; }
  float StreaksLeft() const { return streaksLeft; }

  static platform::ParticleBurst Sparkles();
  static platform::ParticleBurst Sparks();
  static platform::ParticleBurst ShieldSparks();
  static platform::ParticleBurst Streak();

  static void Describe(platform::ClassBuilder<RunEffects>& c);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Flash(const glm::vec4& color);
  void EmitStreaks(float dt);

  glm::vec4 flashColor{0, 0, 0, 0};
  float flashLeft = 0;
  float streaksLeft = 0;
  float streaksOwed = 0;
};

}  // namespace rollway
