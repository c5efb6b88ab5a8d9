#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/app/AppBackend.h"
#include "platform/core/EngineSystem.h"

namespace platform {

class HeadlessAppBackend;

/// The application services the game asks of the platform: the target frame rate, the screen's
/// resolution and size, whether the screen may sleep, opening a link, quitting and vibration. Add
/// it to the engine (`engine.AddSystem(std::make_unique<AppServices>())`) and reach it with
/// `GetEngine().GetSystem<AppServices>()`.
///
/// It records requests on a `HeadlessAppBackend` until a real backend is set (the window sets
/// `SdlAppBackend`). The frame rate and the quit request are kept here: the loop that drives the
/// frames reads them.
class AppServices : public EngineSystem {
 public:
  AppServices();
  explicit AppServices(std::unique_ptr<AppBackend> backend);
  ~AppServices() override;

  /// Replaces the backend; the screen-sleep setting carries over to the new one.
  void SetBackend(std::unique_ptr<AppBackend> backend);
  AppBackend& Backend() const { return *backend_; }
  /// The backend when it is the headless recorder, otherwise null.
  HeadlessAppBackend* Headless() const;

  /// Frames per second the window loop aims for; 0 or less runs as fast as the display allows.
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int TargetFrameRate() const { return targetFrameRate_; }

  /// Asks for a screen of `width` × `height` pixels (see `AppBackend::RequestResolution`). Sizes
  /// below 1 are ignored with an error line.
  void SetResolution(int width, int height, bool fullScreen);
  /// The drawable area in pixels, now.
  glm::ivec2 ScreenSize() const { return backend_->ScreenSize(); }
  glm::ivec2 DisplayResolution() const { return backend_->DisplayResolution(); }

  /// Never lets the screen sleep while the program runs (true), or leaves it to the system.
  void SetNeverSleep(bool neverSleep);
  bool NeverSleep() const { return neverSleep_; }

  /// Opens a link through the platform (never a shell). False, with an error line, for an empty
  /// link or when the platform cannot open it.
  bool OpenUrl(const std::string& url);
  /// Vibrates the device, unless the player has switched vibration off.
  void Vibrate() {
    if (vibrationEnabled_) backend_->Vibrate();
  }
  void SetVibrationEnabled(bool enabled) { vibrationEnabled_ = enabled; }
  bool VibrationEnabled() const { return vibrationEnabled_; }

  /// Asks the program to end; the frame loop stops after the current frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  std::unique_ptr<AppBackend> backend_;
  int targetFrameRate_ = 60;
  bool neverSleep_ = false;
  bool quitRequested_ = false;
  bool vibrationEnabled_ = true;
};

}  // namespace platform
