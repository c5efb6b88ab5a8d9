#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/input/Key.h"
#include "platform/input/TiltSource.h"

namespace platform {

/// Desktop stand-in for a device's accelerometer, fed through plain calls (the SDL event pump makes
/// them; tests make them directly):
/// - keys: Left/A tilt left and Right/D tilt right; the x tilt ramps toward ±`maxTilt` at `rampRate`
///   while held and back to 0 at the same rate when released; opposing keys cancel;
/// - a gamepad stick: its x position in [−1, 1] (a dead zone around the centre, then linear);
/// - the pointer: its horizontal offset from the window's centre, in [−1, 1], while it steers;
/// - a gamepad's own motion sensor, a whole reading in g.
/// Keys, stick and pointer add up to one x tilt, clamped to ±`maxTilt`, reported as the reading of a
/// device rolled by that much: (x, 0, −√(1 − x²)). When none of them is in use, the motion sensor's
/// reading is reported if there is one, and otherwise nothing.
class TiltEmulator : public TiltSource {
 public:
  /// The largest x tilt in g (0.5 g is a device rolled by 30°).
  float maxTilt = 0.5f;
  /// How fast the key tilt moves, in g per second (the default reaches `maxTilt` in a quarter second).
  float rampRate = 2.0f;
  /// Stick positions closer to the centre than this count as centred.
  float stickDeadZone = 0.15f;

  /// Whether a key is held. Only Left, Right, A and D tilt; other keys are ignored.
  void SetKeyHeld(Key key, bool held);
  /// The stick's x position, −1 (full left) to 1 (full right).
  void SetStick(float x);
  /// The pointer steers, by its horizontal offset from the window's centre: −1 at the left edge,
  /// 1 at the right edge.
  void SetPointer(float normalisedX);
  /// The pointer stops steering.
  void ReleasePointer();
  /// A gamepad motion sensor's reading, in g and in the convention of `Input::Accelerometer`.
  void SetMotion(const glm::vec3& reading);
  void ClearMotion();

  /// The x tilt the keys have ramped to so far.
  float KeyTilt() const { return keyTilt_; }

  std::optional<glm::vec3> Poll(float seconds) override;

 private:
  // Held flags of Left, Right, A, D.
  std::array<bool, 4> held_{};
  float keyTilt_ = 0;
  float stick_ = 0;
  std::optional<float> pointer_;
  std::optional<glm::vec3> motion_;
};

}  // namespace platform
