#include "world/CameraShake.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace rollway {

void CameraShake::Shake(float pixels, float seconds) {
  if (!(pixels > 0) || !(seconds > 0) || pixels <= StrengthNow()) return;
  strength = pixels;
  duration = seconds;
  left = seconds;
  elapsed = 0;
}

float CameraShake::StrengthNow() const {
  if (left <= 0 || duration <= 0) return 0;
  // Dies away as the square of the time left: a hard jolt, a soft end.
  const float share = left / duration;
  return strength * share * share;
}

void CameraShake::Apply(const glm::vec2& screenOffset) {
  offset = screenOffset;
  if (auto* camera = Owner().Get<platform::Camera>()) camera->screenOffset = screenOffset;
}

void CameraShake::OnFrame() {
  if (left <= 0) return;
  const float dt = GetEngine().Time().DeltaTime();
  left -= dt;
  elapsed += dt;
  if (left <= 0) {
    left = 0;
    Apply({0, 0});
    return;
  }
  // Two sines an axis at frequencies that never line up, so it reads as a rattle, not a wobble.
  constexpr float kTau = 6.2831853f;
  const float t = elapsed * kTau;
  const glm::vec2 wave(0.6f * std::sin(t * 23.0f) + 0.4f * std::sin(t * 37.0f + 1.3f),
                       0.6f * std::sin(t * 19.0f + 0.7f) + 0.4f * std::sin(t * 31.0f + 2.1f));
  Apply(wave * StrengthNow());
}

void CameraShake::OnDisable() {
  left = 0;
  Apply({0, 0});
}

void CameraShake::Describe(platform::ClassBuilder<CameraShake>& c) {
  c.ReadOnlyField("offset", platform::ValueKind::Vector2,
                  [](const CameraShake& shake) -> platform::Value { return shake.offset; });
  c.ReadOnlyField("timeLeft", platform::ValueKind::Float,
                  [](const CameraShake& shake) -> platform::Value { return shake.left; });
}

}  // namespace rollway
