#include "platform/app/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/Image.h"

// GCC names an AddressSanitizer build with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define ROLLWAY_KEEP_GL_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROLLWAY_KEEP_GL_DRIVER 1
#endif
#endif

#if defined(ROLLWAY_KEEP_GL_DRIVER)
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

namespace platform {
namespace {

#if defined(ROLLWAY_KEEP_GL_DRIVER)
/// Mesa unloads its driver when the last context closes, orphaning the few bytes the driver keeps
/// in its own globals; LeakSanitizer then reports them from a module it can no longer name, where no
/// suppression reaches. Builds with AddressSanitizer keep the driver loaded for the whole process, so
/// that memory stays reachable and the leak check speaks only of real leaks (ours included).
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string_view::npos ||
            name.find("libEGL_mesa") != std::string_view::npos ||
            name.find("libgallium") != std::string_view::npos) {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
#endif

SDL_Window* AsWindow(void* window) { return static_cast<SDL_Window*>(window); }

/// Where no display answers, SDL falls back on drivers that show nothing (its off-screen and dummy
/// drivers). A window is there to be seen: with those, there is no usable display. Call with the
/// video subsystem started.
bool OnAVisibleDisplay(std::string& error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
    error = fmt::format(
        "no usable display (SDL found only its {} driver, which shows nothing; is DISPLAY or WAYLAND_DISPLAY "
        "set to a running display server?)",
        name.empty() ? "no" : fmt::format("\"{}\"", name));
    return false;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    error = fmt::format("no usable display (the {} driver reports no screen)", name);
    return false;
  }
  return true;
}

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "?";
}

}  // namespace

std::shared_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // Only this window asks for the offscreen driver: a later one must not inherit it.
  if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started != 0) {
    error = fmt::format("the video system did not start ({}): {}",
                        options.offscreen ? "offscreen driver" : "no display?", SDL_GetError());
    return nullptr;
  }
  if (!options.offscreen && !OnAVisibleDisplay(error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }

  std::shared_ptr<Window> window(new Window());
  window->offscreen_ = options.offscreen;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Without multisampling the renderer draws straight into the window's framebuffer, so it needs a
  // depth buffer; multisampled frames are drawn elsewhere and resolved into it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#else
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.size.x, options.size.y, flags);
  if (window->window_ == nullptr) {
    error = fmt::format("the window could not be opened: {}", SDL_GetError());
    return nullptr;  // the destructor stops the video subsystem again
  }
  window->context_ = SDL_GL_CreateContext(AsWindow(window->window_));
#if defined(ROLLWAY_KEEP_GL_DRIVER)
  KeepGlDriverLoaded();
#endif
  if (window->context_ == nullptr) {
    error = fmt::format("no OpenGL ES 3.0 context: {}", SDL_GetError());
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(AsWindow(window->window_), window->context_) != 0) {
    error = fmt::format("the OpenGL ES context could not be made current: {}", SDL_GetError());
    return nullptr;
  }
  if (!GlIsEs3()) {
    error = fmt::format("the driver gave {} where OpenGL ES 3.0 is needed", GlString(GL_VERSION));
    return nullptr;
  }
  const bool swapInterval = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0;
  window->vsync_ = options.vsync && swapInterval;
  if (options.vsync && !swapInterval) {
    Log::Info(fmt::format("window: no vertical sync ({})", SDL_GetError()));
  }
  window->description_ =
      fmt::format("{} ({}, {} driver)", GlString(GL_VERSION), GlString(GL_RENDERER),
                  SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "?");
  return window;
}

bool Window::DisplayAvailable(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("the video system did not start (no display?): {}", SDL_GetError());
    return false;
  }
  const bool available = OnAVisibleDisplay(error);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return available;
}

void Window::SetIcon(const Image& icon) {
  if (icon.Empty() || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width, icon.height,
                                         32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(fmt::format("window: the icon was not set: {}", SDL_GetError()));
    return;
  }
  SDL_SetWindowIcon(AsWindow(window_), surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(AsWindow(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(AsWindow(window_), &size.x, &size.y);
  return size;
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(AsWindow(window_), &size.x, &size.y);
  return size;
}

void Window::Resize(glm::ivec2 size) {
  SDL_SetWindowSize(AsWindow(window_), size.x, size.y);
  SDL_SetWindowPosition(AsWindow(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool Window::FullScreen() const {
  return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullScreen(bool fullScreen) {
  if (SDL_SetWindowFullscreen(AsWindow(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(fmt::format("window: full screen could not be {}: {}", fullScreen ? "entered" : "left",
                           SDL_GetError()));
  }
}

bool Window::MakeCurrent() {
  if (SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_)) != 0) {
    Log::Error(fmt::format("window: the OpenGL ES context is gone: {}", SDL_GetError()));
    return false;
  }
  return true;
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(AsWindow(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void Window::Present() { SDL_GL_SwapWindow(AsWindow(window_)); }

}  // namespace platform
