#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/input/TiltSource.h"

namespace rollway {

/// Steers the ball the way a player would, from what a player sees: the floors of the path pieces
/// a little ahead of the ball, and how the ball drifts. It only answers the tilt reading; it never
/// moves the ball or touches physics. While switched off it reports nothing, so the next tilt
/// source (the device, the keys) takes over.
class Autopilot : public platform::TiltSource {
 public:
  bool enabled = true;
  /// The largest tilt it uses, in g.
  float maxTilt = 1.0f;

  std::optional<glm::vec3> Poll(float seconds) override;

 private:
  std::optional<float> TargetX(const glm::vec3& ball, float lookAhead) const;

  std::optional<glm::vec3> lastBall;
  float lastTarget = 0;
};

}  // namespace rollway
