// One simulated minute of autopilot play without a display: the cost of a whole frame, and the
// same world stepped by the physics alone, as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "bench/Percentile.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "scenes/Scenes.h"

using bench::Percentile;

namespace {

using Clock = std::chrono::steady_clock;

/// Plays one minute (3,600 frames of 1/60 s) and reports per-frame microseconds, and how much of
/// each frame the physics system's steps took: the same world, stepped by Bullet alone.
void BM_AutopilotMinute(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-world-bench";
  std::filesystem::create_directories(data);
  std::vector<double> frames;
  std::vector<double> physicsOnly;
  for (auto _ : state) {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    host.GetAutopilot().enabled = true;
    engine.measurePhysics = true;
    engine.LoadScene(rollway::kPlayingScene);
    engine.Frame(1.0f / 60);
    rollway::GameManager::Instance->StartGame();
    for (int i = 0; i < 3600; ++i) {
      const auto start = Clock::now();
      engine.Frame(1.0f / 60);
      frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      physicsOnly.push_back(engine.LastFramePhysicsSeconds() * 1e6);
    }
  }
  const double frameMedian = Percentile(frames, 0.5);
  const double physicsMedian = Percentile(physicsOnly, 0.5);
  state.counters["frame_median_us"] = frameMedian;
  state.counters["frame_p99_us"] = Percentile(frames, 0.99);
  state.counters["physics_median_us"] = physicsMedian;
  state.counters["physics_p99_us"] = Percentile(physicsOnly, 0.99);
  state.counters["ratio"] = frameMedian / physicsMedian;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutopilotMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
