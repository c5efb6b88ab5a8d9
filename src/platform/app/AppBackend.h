#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace platform {

/// What carries out the application services on a platform: a window and its system (SDL), or a
/// recorder where there is neither (tests, the console, the headless run). `AppServices` owns one.
class AppBackend {
 public:
  virtual ~AppBackend() = default;

  /// The drawable area in pixels (larger than the window's size in points on a high-density screen).
  virtual glm::ivec2 ScreenSize() const = 0;
  /// The resolution of the display the program is on, in pixels.
  virtual glm::ivec2 DisplayResolution() const = 0;
  /// Asks for a screen of `size` pixels, full screen or not. A phone always shows full screen; a
  /// desktop gives a window of that size (full screen only when the player asked for it).
  virtual void RequestResolution(glm::ivec2 size, bool fullScreen) = 0;
  /// Whether the system may dim the screen and sleep while the program runs.
  virtual void SetScreenSleepAllowed(bool allowed) = 0;
  /// Opens the link in the system's browser or store. False (with an error line) when it cannot.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// A short vibration, or a log line where the device has none.
  virtual void Vibrate() = 0;
};

}  // namespace platform
