/*
 * Stores the latest state of each input and combines it in `Poll`. Time matters only to the key
 * tilt, which moves a step per poll. Stick and pointer act at once.
 */
#include "platform/input/TiltEmulator.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int HeldSlot(Key key) {
  switch (key) {
    case Key::Left:
      return 0;
    case Key::Right:
      return 1;
    case Key::A:
      return 2;
    case Key::D:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

void TiltEmulator::SetKeyHeld(Key key, bool held) {
  const int slot = HeldSlot(key);
  if (slot >= 0) held_[static_cast<std::size_t>(slot)] = held;
}

void TiltEmulator::SetStick(float x) { stick_ = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f; }

void TiltEmulator::SetPointer(float normalisedX) {
  pointer_ = std::isfinite(normalisedX) ? std::clamp(normalisedX, -1.0f, 1.0f) : 0.0f;
}

void TiltEmulator::ReleasePointer() { pointer_.reset(); }

void TiltEmulator::SetMotion(const glm::vec3& reading) { motion_ = reading; }

void TiltEmulator::ClearMotion() { motion_.reset(); }

std::optional<glm::vec3> TiltEmulator::Poll(float seconds) {
  const float maximum = std::max(maxTilt, 0.0f);
  const bool left = held_[0] || held_[2];
  const bool right = held_[1] || held_[3];
  // Left and A together are still one direction; left and right together cancel.
  const float target = (right ? maximum : 0.0f) - (left ? maximum : 0.0f);
  const float step = std::max(rampRate, 0.0f) * std::max(seconds, 0.0f);
  // With a rate of 2 and a frame of 0.05 s the step is 0.1, so 0 to 0.5 takes about five polls.
  // The clamp stops it from overshooting the target.
  keyTilt_ = std::clamp(target, keyTilt_ - step, keyTilt_ + step);
  // A lowered maximum takes effect at once rather than ramping down from the old one.
  keyTilt_ = std::clamp(keyTilt_, -maximum, maximum);

  float stick = 0;
  const float deadZone = std::clamp(stickDeadZone, 0.0f, 0.99f);
  if (std::abs(stick_) > deadZone) {
    // Rescaled so that tilt grows from 0 at the dead zone's edge: with 0.15, a stick at 0.575
    // gives 0.425 / 0.85 = 0.5.
    stick = std::copysign((std::abs(stick_) - deadZone) / (1.0f - deadZone), stick_);
  }

  // Keys still count while the tilt ramps back after release.
  const bool keysInUse = left || right || keyTilt_ != 0.0f;
  const bool inUse = keysInUse || stick != 0.0f || pointer_.has_value();
  if (!inUse) return motion_;

  const float x = std::clamp(keyTilt_ + (stick + pointer_.value_or(0.0f)) * maximum, -maximum, maximum);
  // If `maxTilt` is above 1, x can be too; the inner maximum keeps the root real.
  return glm::vec3(x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
}

}  // namespace platform
