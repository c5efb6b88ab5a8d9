#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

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

/// A renderer drawing into `window`, added to `engine`'s systems, or none, with the benchmark marked
/// as skipped and why.
inline platform::Renderer* AddRenderer(benchmark::State& state, platform::Engine& engine,
                                       std::shared_ptr<platform::Window> window,
                                       const platform::RendererOptions& options = {}) {
  std::string error;
  auto created = platform::Renderer::Create(engine, std::move(window), options, error);
  if (!created) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return &engine.AddSystem(std::move(created));
}

}  // namespace bench
