#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/input/TiltSource.h"

namespace platform {

/// The device's own accelerometer through SDL's sensor API (phones and tablets). It opens the first
/// accelerometer SDL lists; where there is none (desktop Linux has no sensor backend) it reports
/// nothing, and the next tilt source speaks instead.
///
/// SDL reports m/s² including gravity, pointing away from the earth, in the device's natural
/// portrait axes whatever the screen's orientation. The reading is turned into g, pointing toward
/// the earth, in the axes of the screen as the player sees it (remapped by the display's
/// orientation), so that tilting the device to the right gives a positive x in every orientation.
///
/// Constructing it turns SDL's accelerometer-as-joystick hint off: made before SDL's joystick
/// subsystem starts, this keeps the same tilt from also arriving as a joystick.
class SdlAccelerometer : public TiltSource {
 public:
  SdlAccelerometer();
  ~SdlAccelerometer() override;
  SdlAccelerometer(const SdlAccelerometer&) = delete;
  SdlAccelerometer& operator=(const SdlAccelerometer&) = delete;

  /// How the screen is turned relative to the device's natural portrait orientation.
  enum class Orientation { Unknown, Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

  /// Whether a sensor was found and opened.
  bool HasSensor() const { return sensor_ != nullptr; }

  /// Turns a sensor sample (m/s², away from the earth, portrait axes) into a reading (g, toward the
  /// earth, screen axes). `Landscape` is the device turned with its right side up; `Unknown` counts
  /// as portrait.
  static glm::vec3 ToReading(const glm::vec3& portraitSample, Orientation orientation);

  std::optional<glm::vec3> Poll(float seconds) override;

 private:
  void* sensor_ = nullptr;  // SDL_Sensor, kept opaque so that SDL stays out of this header
  bool subsystemStarted_ = false;
};

}  // namespace platform
