#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace platform {

struct Image;

/// How to open the window.
struct WindowOptions {
  /// The title bar's text: the program's name, given by the program.
  std::string title;
  /// In the desktop's points (on a high-density display the drawable has more pixels).
  glm::ivec2 size{1280, 720};
  /// Full screen at the desktop's resolution; otherwise a window on a desktop (a phone is always
  /// full screen).
  bool fullScreen = false;
  /// SDL's `offscreen` video driver (EGL on Mesa's software renderer): real frames with no display,
  /// for screenshots, tests and benchmarks. Chosen whatever SDL_VIDEODRIVER says.
  bool offscreen = false;
  /// Wait for the display's refresh at each presented frame.
  bool vsync = true;
};

/// The program's window and its OpenGL ES 3.0 context, through SDL2: the same code a phone build
/// uses. Resizable and aware of high-density displays. Opening it starts SDL's video subsystem
/// (which the input's event pump then reads) and closing it stops it again. The context is current
/// on the opening thread for as long as the window lives; renderers hold the window to keep it so.
class Window {
 public:
  /// Opens the window and its context. Null, with `error` saying what is missing (no video driver,
  /// no display, no OpenGL ES 3.0), when it cannot.
  static std::shared_ptr<Window> Open(const WindowOptions& options, std::string& error);
  /// Whether a window could open on a display here, now: false, with `error` saying why, where
  /// SDL finds no display or only its drivers that show nothing (off-screen, dummy), which a
  /// window never uses unless `WindowOptions::offscreen` asks for it.
  static bool DisplayAvailable(std::string& error);

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// In the desktop's points.
  glm::ivec2 Size() const;
  /// In pixels: what the renderer draws.
  glm::ivec2 DrawableSize() const;
  void Resize(glm::ivec2 size);
  bool FullScreen() const;
  void SetFullScreen(bool fullScreen);
  /// The picture the desktop shows for the window (its title bar, the task switcher).
  void SetIcon(const Image& icon);
  /// Whether this window runs on the offscreen driver.
  bool Offscreen() const { return offscreen_; }
  /// Whether showing a frame waits for the display's refresh (asked for, and granted by the driver:
  /// a virtual display such as Xvfb has none).
  bool VSync() const { return vsync_; }
  /// The display's refresh rate in Hz, 60 when the display does not say.
  int RefreshRate() const;

  /// Makes the context current again (after another window's, or a context reset). False, with an
  /// error line, when the context is gone.
  bool MakeCurrent();
  /// Shows the frame drawn into the default framebuffer.
  void Present();

  /// What the driver says of the context, for logs: "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
  const std::string& ContextDescription() const { return description_; }
  /// The SDL_Window, for other SDL backends; opaque so that SDL stays out of this header.
  void* Handle() const { return window_; }

 private:
  Window() = default;

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::string description_;
  bool offscreen_ = false;
  bool vsync_ = false;
};

}  // namespace platform
