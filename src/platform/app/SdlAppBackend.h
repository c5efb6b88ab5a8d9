#pragma once

#include <memory>

#include "platform/app/AppBackend.h"

namespace platform {

class Window;

/// The application services through SDL and the window: the window is resized on a desktop when a
/// resolution is asked for (full screen only when the player chose it, since a desktop game that
/// takes the whole screen unasked is a nuisance; a phone is always full screen), links open with
/// `SDL_OpenURL` (the system's handler, no shell), the screen saver is held off while the game
/// asks, and vibration uses the first haptic device that can rumble, or writes a log line.
class SdlAppBackend : public AppBackend {
 public:
  explicit SdlAppBackend(std::shared_ptr<Window> window);
  ~SdlAppBackend() override;
  SdlAppBackend(const SdlAppBackend&) = delete;
  SdlAppBackend& operator=(const SdlAppBackend&) = delete;

  glm::ivec2 ScreenSize() const override;
  glm::ivec2 DisplayResolution() const override;
  void RequestResolution(glm::ivec2 size, bool fullScreen) override;
  void SetScreenSleepAllowed(bool allowed) override;
  bool OpenUrl(const std::string& url) override;
  void Vibrate() override;

 private:
  std::shared_ptr<Window> window_;
  void* haptic_ = nullptr;  // SDL_Haptic
  bool hapticsStarted_ = false;
  bool hapticsSearched_ = false;
};

}  // namespace platform
