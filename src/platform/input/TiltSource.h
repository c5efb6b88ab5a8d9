#pragma once

#include <glm/vec3.hpp>
#include <optional>

namespace platform {

/// Something that can tell how the device is tilted: a device sensor, a controller's motion
/// sensor, or a desktop emulation. `Input` polls its sources once per frame, and the first source
/// in its list that reports a reading gives that frame's accelerometer value.
class TiltSource {
 public:
  virtual ~TiltSource() = default;

  /// This frame's reading in g, in the convention of `Input::Accelerometer` (x positive when the
  /// device tilts right, about (0, 0, −1) lying flat), or nothing when this source has nothing to
  /// say (no sensor, no emulated input). `seconds` is the unscaled frame time, for sources that
  /// move smoothly.
  virtual std::optional<glm::vec3> Poll(float seconds) = 0;
};

}  // namespace platform
