#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/input/SdlAccelerometer.h"
#include "platform/input/TiltSource.h"

namespace platform {

/// A tilt source that its host feeds with the device's motion samples, where the sensor is not
/// SDL's to read: a browser page hands over each `devicemotion` event's acceleration including
/// gravity. A sample is in m/s², pointing away from the earth, in the device's natural portrait
/// axes (what browsers and SDL's sensor API both report), with the screen's orientation at the
/// time; it becomes a reading as `SdlAccelerometer::ToReading` makes one, so the game's steering
/// settings (sensitivity, dead zone, centre, invert) act on it as on any other source.
class MotionFeed : public TiltSource {
 public:
  using Orientation = SdlAccelerometer::Orientation;

  /// The orientation of a screen turned `degrees` from the device's natural one, as a browser's
  /// `screen.orientation.angle` says it (90: turned anticlockwise, its right side up). Angles other
  /// than the four quarter turns (also negative ones, as old browsers give) go to the nearest.
  static Orientation FromScreenAngle(int degrees);

  /// The latest sample, replacing the one before.
  void Feed(const glm::vec3& portraitSample, Orientation orientation);

  /// The latest sample's reading; nothing until the first sample (a device without the sensor,
  /// where the next source, the desktop emulation, speaks).
  std::optional<glm::vec3> Poll(float seconds) override;

 private:
  std::optional<glm::vec3> reading_;
};

}  // namespace platform
