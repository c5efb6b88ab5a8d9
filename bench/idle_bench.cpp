// The idle frame: the Playing scene at its menu, before Play, with nobody touching anything, as a
// player looking at the title sees it. Nothing in the world moves, so what a frame costs is the
// engine's own upkeep (the hook passes, the UI finding nothing changed, the renderer gathering what
// to draw) plus the drawing itself. Without drawing, and drawn at 1280 × 720 by Mesa's software
// renderer (llvmpipe) off-screen: the frame's time, and the CPU the main thread spends on it (the
// rasterising runs on llvmpipe's threads, so the main thread's share is ours and the driver's set-up).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "app/GameHost.h"
#include "bench/Percentile.h"
#include "game/SceneNames.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

using bench::Percentile;

namespace {

double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

/// One frame of the menu, two seconds after the scene loaded; the argument says whether it is drawn.
void BM_MenuIdleFrame(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-idle-bench";
  std::filesystem::create_directories(data);
  {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    platform::Renderer* renderer = nullptr;
    std::shared_ptr<platform::Window> window;
    if (state.range(0) != 0) {
      window = bench::OpenOffscreenWindow(state);
      if (!window) return;
      platform::RendererOptions options;
      options.present = false;
      std::string error;
      auto created = platform::Renderer::Create(engine, window, options, error);
      if (!created) {
        state.SkipWithError(error.c_str());
        return;
      }
      renderer = &engine.AddSystem(std::move(created));
    }
    engine.LoadScene(rollway::kPlayingScene);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);
    if (renderer != nullptr) renderer->Finish();
    std::vector<double> frames;
    std::vector<double> cpu;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMicros();
      engine.Frame(1.0f / 60);
      if (renderer != nullptr) renderer->Finish();
      cpu.push_back(ThreadCpuMicros() - cpuStart);
      frames.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frame_median_us"] = Percentile(frames, 0.5);
    state.counters["main_thread_cpu_median_us"] = Percentile(cpu, 0.5);
    if (renderer != nullptr) state.counters["draw_calls"] = renderer->LastFrameStats().drawCalls;
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_MenuIdleFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
