// The Playing scene drawn at 1280 × 720 off-screen by Mesa's software renderer (llvmpipe) into the
// window's framebuffer, as the window draws it, without anti-aliasing and with 4× multisampling:
// the whole frame (game, physics, drawing, waiting for the GPU) and the draw calls it takes.
// Budget: at most 60 draw calls a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "bench/Percentile.h"
#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

using bench::Percentile;

namespace {

using Clock = std::chrono::steady_clock;

/// CPU seconds of every thread of the process, llvmpipe's among them: on a busy machine a steadier
/// measure of what a frame costs than the time it takes.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Twenty seconds of an autopilot run (1,200 frames of 1/60 s) after two seconds to settle.
void BM_PlayingSceneFrame(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-render-bench";
  std::filesystem::create_directories(data);
  std::vector<double> frames;
  std::vector<double> drawCalls;
  std::vector<double> instances;
  double cpuSeconds = 0;
  for (auto _ : state) {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    std::shared_ptr<platform::Window> window = bench::OpenOffscreenWindow(state);
    if (!window) break;
    engine.GetSystem<platform::RenderSettings>()->SetAntialiasing(
        static_cast<platform::Antialiasing>(state.range(0)));
    platform::Renderer* renderer = bench::AddRenderer(state, engine, window);
    if (renderer == nullptr) break;
    host.GetAutopilot().enabled = true;
    engine.LoadScene(rollway::kPlayingScene);
    engine.Frame(1.0f / 60);
    rollway::GameManager::Instance->StartGame();
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);
    renderer->Finish();
    const double cpuStart = ProcessCpuSeconds();
    for (int i = 0; i < 1200; ++i) {
      const auto start = Clock::now();
      engine.Frame(1.0f / 60);
      renderer->Finish();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      drawCalls.push_back(renderer->LastFrameStats().drawCalls);
      instances.push_back(renderer->LastFrameStats().instances);
    }
    cpuSeconds += ProcessCpuSeconds() - cpuStart;
  }
  if (frames.empty()) return;
  state.counters["frame_median_ms"] = Percentile(frames, 0.5);
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["cpu_per_frame_ms"] = cpuSeconds * 1000 / static_cast<double>(frames.size());
  state.counters["draw_calls_median"] = Percentile(drawCalls, 0.5);
  state.counters["draw_calls_max"] = Percentile(drawCalls, 1.0);
  state.counters["instances_median"] = Percentile(instances, 0.5);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_PlayingSceneFrame)
    ->ArgName("antialias")
    ->Arg(static_cast<int>(platform::Antialiasing::Off))
    ->Arg(static_cast<int>(platform::Antialiasing::X4))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
