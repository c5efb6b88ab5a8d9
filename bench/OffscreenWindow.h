#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/Window.h"

namespace bench {

/// An off-screen GL window without vsync for a drawing benchmark, or none, with the benchmark
/// marked as skipped and why.
inline std::shared_ptr<platform::Window> OpenOffscreenWindow(benchmark::State& state) {
  platform::WindowOptions options;
  options.offscreen = true;
  options.vsync = false;
  std::string error;
  std::shared_ptr<platform::Window> window = platform::Window::Open(options, error);
  if (!window) state.SkipWithError(("no offscreen OpenGL ES: " + error).c_str());
  return window;
}

}  // namespace bench
