#include "platform/app/SdlAppBackend.h"

#include <SDL.h>
#include <fmt/format.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

EM_JS(bool, BrowserVibrate, (int milliseconds),
      { return typeof navigator.vibrate == 'function' && navigator.vibrate(milliseconds); });
#endif

#include <cmath>
#include <glm/common.hpp>

#include "platform/app/Window.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr float kRumbleStrength = 0.75f;
constexpr Uint32 kRumbleMilliseconds = 250;

SDL_Window* AsWindow(const Window& window) { return static_cast<SDL_Window*>(window.Handle()); }

}  // namespace

SdlAppBackend::SdlAppBackend(std::shared_ptr<Window> window) : window_(std::move(window)) {}

SdlAppBackend::~SdlAppBackend() {
  // The device is closed before its subsystem stops, and the subsystem is stopped only if
  // Vibrate() started it, which keeps SDL's start and stop calls paired.
  if (haptic_ != nullptr) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (hapticsStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

glm::ivec2 SdlAppBackend::ScreenSize() const { return window_->DrawableSize(); }

glm::ivec2 SdlAppBackend::DisplayResolution() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(AsWindow(*window_));
  // When SDL cannot name the display or its mode, the window's drawable size is the answer instead
  // of zeros.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return ScreenSize();
  return {mode.w, mode.h};
}

void SdlAppBackend::RequestResolution(glm::ivec2 size, bool fullScreen) {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  (void)size;
  (void)fullScreen;
  window_->SetFullScreen(true);
#elif defined(__EMSCRIPTEN__)
  // In a browser the page sizes the canvas (the whole window, as it turns and resizes); a size
  // asked for here would stretch the picture over it.
  (void)size;
  (void)fullScreen;
#else
  (void)fullScreen;
  if (window_->FullScreen()) return;  // the player's choice of full screen stands
  // The request is in pixels; the window is sized in points, fewer on a high-density display.
  const glm::vec2 density =
      glm::vec2(window_->DrawableSize()) / glm::max(glm::vec2(window_->Size()), glm::vec2(1));
  const glm::ivec2 points(static_cast<int>(std::lround(static_cast<float>(size.x) / density.x)),
                          static_cast<int>(std::lround(static_cast<float>(size.y) / density.y)));
  window_->Resize(points);
  Log::Info(fmt::format("app: window of {}x{} pixels", size.x, size.y));
#endif
}

void SdlAppBackend::SetScreenSleepAllowed(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool SdlAppBackend::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error(fmt::format("app: could not open {}: {}", url, SDL_GetError()));
    return false;
  }
  Log::Info(fmt::format("app: opened {}", url));
  return true;
}

void SdlAppBackend::Vibrate() {
#if defined(__EMSCRIPTEN__)
  // A browser has no haptic devices for SDL: a phone's page vibrates through the page's own call,
  // which desktop browsers (and phones that keep it off) lack or refuse.
  if (!BrowserVibrate(kRumbleMilliseconds)) Log::Info("app: vibrate (no haptic device)");
  return;
#endif
  if (!hapticsSearched_) {
    hapticsSearched_ = true;
    hapticsStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    for (int i = 0; hapticsStarted_ && haptic_ == nullptr && i < SDL_NumHaptics(); ++i) {
      SDL_Haptic* device = SDL_HapticOpen(i);
      if (device == nullptr) continue;
      if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
        haptic_ = device;
      } else {
        SDL_HapticClose(device);
      }
    }
  }
  if (haptic_ == nullptr ||
      SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), kRumbleStrength, kRumbleMilliseconds) != 0) {
    Log::Info("app: vibrate (no haptic device)");
  }
}

}  // namespace platform
