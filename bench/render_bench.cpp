// The Playing scene drawn at 1280 × 720 off-screen by Mesa's software renderer (llvmpipe), with
// the window's multisampling: the whole frame (game, physics, drawing, waiting for the GPU) and
// the draw calls it takes. Budget: at most 60 draw calls a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "bench/Percentile.h"
#include "game/GameManager.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "scenes/Scenes.h"

using bench::Percentile;

namespace {

using Clock = std::chrono::steady_clock;

/// Twenty seconds of an autopilot run (1,200 frames of 1/60 s) after two seconds to settle.
void BM_PlayingSceneFrame(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-render-bench";
  std::filesystem::create_directories(data);
  std::vector<double> frames;
  std::vector<double> drawCalls;
  std::vector<double> instances;
  for (auto _ : state) {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    std::string error;
    platform::WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.vsync = false;
    std::shared_ptr<platform::Window> window = platform::Window::Open(windowOptions, error);
    if (!window) {
      state.SkipWithError(("no offscreen OpenGL ES: " + error).c_str());
      break;
    }
    platform::RendererOptions options;
    options.samples = 4;
    options.present = false;
    auto created = platform::Renderer::Create(engine, window, options, error);
    if (!created) {
      state.SkipWithError(error.c_str());
      break;
    }
    platform::Renderer& renderer = engine.AddSystem(std::move(created));
    host.GetAutopilot().enabled = true;
    engine.LoadScene(rollway::kPlayingScene);
    engine.Frame(1.0f / 60);
    rollway::GameManager::Instance->StartGame();
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);
    renderer.Finish();
    for (int i = 0; i < 1200; ++i) {
      const auto start = Clock::now();
      engine.Frame(1.0f / 60);
      renderer.Finish();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      drawCalls.push_back(renderer.LastFrameStats().drawCalls);
      instances.push_back(renderer.LastFrameStats().instances);
    }
  }
  if (frames.empty()) return;
  state.counters["frame_median_ms"] = Percentile(frames, 0.5);
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["draw_calls_median"] = Percentile(drawCalls, 0.5);
  state.counters["draw_calls_max"] = Percentile(drawCalls, 1.0);
  state.counters["instances_median"] = Percentile(instances, 0.5);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_PlayingSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
