/*
 * Turns run events into particles, camera jolts, a screen flash and a banner. The event methods
 * emit their bursts at once and set countdowns for what lasts; the frame update then runs those
 * countdowns down, emits the streaks that are due and writes the flash to the camera's tint. The
 * particle system, shake, camera and banner are each optional: without one, its part of the effect
 * is skipped.
 */
#include "world/RunEffects.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "ui/LevelBanner.h"
#include "world/CameraShake.h"

namespace rollway {

platform::Ref<RunEffects> RunEffects::Instance;

platform::ParticleBurst RunEffects::Sparkles() {
  platform::ParticleBurst b;
  b.name = "sparkles";
  b.count = 18;
  b.lifetime = 0.7f;
  b.speed = 3.6f;
  b.direction = {0, 1, 0};
  b.spread = 0.8f;
  b.radius = 0.3f;
  b.gravity = {0, -4, 0};
  b.drag = 1.5f;
  b.size = 0.5f;
  b.endSize = 0.08f;
  b.color = {1.0f, 1.0f, 0.75f, 1};
  b.endColor = {0.1f, 0.75f, 1.0f, 0};
  b.additive = false;
  return b;
}

platform::ParticleBurst RunEffects::Sparks() {
  platform::ParticleBurst b;
  b.name = "sparks";
  b.count = 48;
  b.lifetime = 0.8f;
  b.speed = 8;
  b.spread = 1;
  b.direction = {0, 1, 0};
  b.radius = 0.4f;
  b.gravity = {0, -12, 0};
  b.drag = 1.2f;
  b.size = 0.45f;
  b.endSize = 0.1f;
  b.color = {1.0f, 0.7f, 0.15f, 1};
  b.endColor = {0.75f, 0.08f, 0.02f, 0};
  b.stretch = 0.035f;
  // Laid over what is behind rather than added: added light vanishes on the pale path and sky.
  b.additive = false;
  return b;
}

// Starts from the ordinary sparks, so a change to their speed, drag or size carries over; only the
// name, count and colours differ.
platform::ParticleBurst RunEffects::ShieldSparks() {
  platform::ParticleBurst b = Sparks();
  b.name = "shield-sparks";
  b.count = 32;
  b.color = {0.75f, 0.95f, 1.0f, 1};
  b.endColor = {0.05f, 0.3f, 1.0f, 0};
  return b;
}

platform::ParticleBurst RunEffects::Streak() {
  platform::ParticleBurst b;
  b.name = "streaks";
  b.count = 1;
  b.lifetime = 0.45f;
  b.lifetimeJitter = 0.3f;
  b.speed = 30;
  b.speedJitter = 0.2f;
  b.direction = {0, 0, -1};
  b.spread = 0.02f;
  b.size = 0.12f;
  b.endSize = 0.12f;
  b.color = {0.97f, 0.99f, 1, 0.85f};
  b.endColor = {0.9f, 0.96f, 1, 0};
  b.stretch = 0.1f;
  b.additive = false;
  return b;
}

void RunEffects::OnCreate() { Instance = this; }

void RunEffects::Flash(const glm::vec4& color) {
  // A flash replaces the current one only if it starts stronger than what is left of it. With the
  // defaults, a hit flash (0.3) is ignored right after a gate flash (0.45), but wins 0.2 seconds
  // later, when the gate's has faded to about 0.11.
  if (color.a <= FlashNow().a) return;
  flashColor = color;
  flashLeft = flashTime;
}

glm::vec4 RunEffects::FlashNow() const {
  // Also keeps a zero `flashTime` out of the division below.
  if (flashLeft <= 0 || flashTime <= 0) return {flashColor.r, flashColor.g, flashColor.b, 0};
  const float share = flashLeft / flashTime;
  // Squaring the share makes the flash drop quickly at first and then fade out gently: at half
  // time a quarter of the alpha is left.
  return {flashColor.r, flashColor.g, flashColor.b, flashColor.a * share * share};
}

void RunEffects::Boosted() {
  if (shake) shake->Shake(boostShake, boostShakeTime);
  // A second boost restarts the full time; it doesn't add to what is left.
  streaksLeft = streakTime;
}

void RunEffects::DiamondTaken(const glm::vec3& position) {
  if (particles) particles->Emit(sparkles, position);
}

void RunEffects::GatePassed(int level) {
  Flash(gateFlash);
  if (banner) banner->Show(level);
}

void RunEffects::ObstacleHit(const glm::vec3& position, bool shielded) {
  if (particles) particles->Emit(shielded ? shieldSparks : sparks, position);
  if (shake) shake->Shake(shielded ? shieldShake : hitShake, hitShakeTime);
  // The flash is for unshielded hits only; the shield's colour comes from its burst.
  if (!shielded) Flash(hitFlash);
}

void RunEffects::EmitStreaks(float dt) {
  if (!particles || !camera) return;
  // Carries the fraction of a streak between frames, so the rate holds at any frame length: at 80
  // a second, a frame of 0.016 seconds owes 1.28, emits 1 and keeps 0.28.
  streaksOwed += streakRate * dt;
  const int count = static_cast<int>(streaksOwed);
  streaksOwed -= static_cast<float>(count);
  // Round the camera's line of sight, never on it: a ring of streaks ahead of the camera that rush
  // past its sides.
  const platform::Transform& eye = camera->GetTransform();
  const glm::vec3 forward = eye.Rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 right = eye.Rotation() * glm::vec3(1, 0, 0);
  const glm::vec3 up = eye.Rotation() * glm::vec3(0, 1, 0);
  // Works on a copy with one particle and no radius, so each streak starts exactly at the point
  // computed for it and `streak` itself stays unchanged.
  platform::ParticleBurst one = streak;
  one.count = 1;
  one.radius = 0;
  for (int i = 0; i < count; ++i) {
    constexpr float kTau = 6.2831853f;
    // Three draws place each streak: the angle round the line of sight, the distance off it and
    // the distance ahead.
    const float angle = particles->NextRandom() * kTau;
    const float across = glm::mix(streakRing.x, streakRing.y, particles->NextRandom());
    const float ahead = glm::mix(streakAhead.x, streakAhead.y, particles->NextRandom());
    const glm::vec3 at =
        eye.Position() + forward * ahead + (right * std::cos(angle) + up * std::sin(angle)) * across;
    particles->Emit(one, at);
  }
}

void RunEffects::OnFrame() {
  const float dt = GetEngine().Time().DeltaTime();
  if (streaksLeft > 0) {
    EmitStreaks(dt);
    streaksLeft = std::max(0.0f, streaksLeft - dt);
    // The maximum above stops at exactly 0, so this comparison is reliable. Dropping the leftover
    // fraction lets the next boost start from nothing owed.
    if (streaksLeft == 0) streaksOwed = 0;
  }
  if (flashLeft > 0) flashLeft = std::max(0.0f, flashLeft - dt);
  // Written every frame, even with no flash running, so the tint returns to alpha 0 once a flash
  // ends.
  if (camera) camera->tint = FlashNow();
}

void RunEffects::Describe(platform::ClassBuilder<RunEffects>& c) {
  c.Field("particles", &RunEffects::particles)
      .Field("shake", &RunEffects::shake)
      .Field("camera", &RunEffects::camera)
      .Field("banner", &RunEffects::banner)
      .Field("streakTime", &RunEffects::streakTime)
      .Field("streakRate", &RunEffects::streakRate)
      .Field("boostShake", &RunEffects::boostShake)
      .Field("hitShake", &RunEffects::hitShake)
      .Field("flashTime", &RunEffects::flashTime)
      .Operation("Boosted", &RunEffects::Boosted)
      .Operation("GatePassed", &RunEffects::GatePassed);
}

}  // namespace rollway
