#include "platform/input/SdlAccelerometer.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

SDL_Sensor* AsSensor(void* sensor) { return static_cast<SDL_Sensor*>(sensor); }

SdlAccelerometer::Orientation FromSdl(SDL_DisplayOrientation orientation) {
  switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE:
      return SdlAccelerometer::Orientation::Landscape;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return SdlAccelerometer::Orientation::LandscapeFlipped;
    case SDL_ORIENTATION_PORTRAIT:
      return SdlAccelerometer::Orientation::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return SdlAccelerometer::Orientation::PortraitFlipped;
    default:
      return SdlAccelerometer::Orientation::Unknown;
  }
}

}  // namespace

SdlAccelerometer::SdlAccelerometer() {
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
    Log::Error(fmt::format("accelerometer: SDL's sensor subsystem did not start: {}", SDL_GetError()));
    return;
  }
  subsystemStarted_ = true;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    sensor_ = SDL_SensorOpen(i);
    if (sensor_ != nullptr) break;
    Log::Error(fmt::format("accelerometer: could not open sensor {}: {}", i, SDL_GetError()));
  }
}

SdlAccelerometer::~SdlAccelerometer() {
  // If SDL was shut down first it has already closed the sensor.
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
  if (sensor_ != nullptr) SDL_SensorClose(AsSensor(sensor_));
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::optional<glm::vec3> SdlAccelerometer::Poll(float seconds) {
  (void)seconds;
  if (sensor_ == nullptr) return std::nullopt;
  // Without a window nobody pumps SDL's events, and pumping is what refreshes sensor data.
  SDL_SensorUpdate();
  float data[3] = {0, 0, 0};
  if (SDL_SensorGetData(AsSensor(sensor_), data, 3) != 0) return std::nullopt;
  return ToReading({data[0], data[1], data[2]}, FromSdl(SDL_GetDisplayOrientation(0)));
}

glm::vec3 SdlAccelerometer::ToReading(const glm::vec3& portraitSample, Orientation orientation) {
  // Screen axes in terms of the device's: with its right side up (landscape) the device's top
  // points to the screen's left, so screen right is device −y and screen up is device +x.
  glm::vec3 screen = portraitSample;
  switch (orientation) {
    case Orientation::Landscape:
      screen = {-portraitSample.y, portraitSample.x, portraitSample.z};
      break;
    case Orientation::LandscapeFlipped:
      screen = {portraitSample.y, -portraitSample.x, portraitSample.z};
      break;
    case Orientation::PortraitFlipped:
      screen = {-portraitSample.x, -portraitSample.y, portraitSample.z};
      break;
    case Orientation::Portrait:
    case Orientation::Unknown:
      break;
  }
  // SDL's sample points away from the earth; the reading points toward it.
  return -screen / SDL_STANDARD_GRAVITY;
}

}  // namespace platform
