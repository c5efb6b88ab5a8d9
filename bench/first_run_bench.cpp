// The first run of a fresh program, as a window plays it: a new renderer (llvmpipe, off-screen at
// 1280 × 720, as the window draws), the Playing scene's menu for two seconds, then Play and thirty
// seconds of an autopilot run with the shield, the magnet and double diamonds each fired once, so
// that every kind of thing a run draws is drawn for the first time. A driver that compiles a program
// the first time it is drawn in a new way (llvmpipe takes tens of milliseconds for each) shows it
// here as a long frame; the renderer primes its programs before its first frame so that none comes.
//
// Mesa's shader cache on the disk is switched off for the benchmark: a player's first start has
// nothing in it, and later starts find there what the first compiled.
//
// Reported: the longest frame after the menu shows, in wall time and in the main thread's CPU time
// (the compiling runs there; on a busy machine the wall time also holds other programs' turns), and
// how many frames took more than 50 ms of the main thread's CPU, leaving out the frames that built a
// path piece (that work is the game's, not the driver's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "OffscreenWindow.h"
#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "ui/MenuManager.h"
#include "world/HandleSpawnAndSpeed.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_FirstRunFrames(benchmark::State& state) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-first-run-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  double longestWall = 0;
  double longestCpu = 0;
  double longestCpuAt = 0;
  int over50 = 0;
  double primingMs = 0;
  for (auto _ : state) {
    rollway::GameHost host({data, 3});
    platform::Engine& engine = host.GetEngine();
    std::shared_ptr<platform::Window> window = bench::OpenOffscreenWindow(state);
    if (!window) break;
    const double createStart = ThreadCpuMilliseconds();
    platform::Renderer* renderer = bench::AddRenderer(state, engine, window);
    primingMs = ThreadCpuMilliseconds() - createStart;
    if (renderer == nullptr) break;
    host.GetAutopilot().enabled = true;
    engine.LoadScene(rollway::kPlayingScene);
    // The menu shows with this frame.
    engine.Frame(1.0f / 60);
    renderer->Finish();
    constexpr int kMenuFrames = 120;
    constexpr int kRunFrames = 30 * 60;
    int piecesBefore = 0;
    for (int frame = 0; frame < kMenuFrames + kRunFrames; ++frame) {
      if (frame == kMenuFrames && rollway::MenuManager::Instance) rollway::MenuManager::Instance->Play();
      const int run = frame - kMenuFrames;
      rollway::BallController* ball = nullptr;
      if (rollway::GameManager::Instance && rollway::GameManager::Instance->Ball)
        ball = rollway::GameManager::Instance->Ball.Get();
      if (ball != nullptr) {
        if (run == 5 * 60) ball->ActivePowerUp(rollway::PowerUpKind::Shield);
        if (run == 12 * 60) ball->ActivePowerUp(rollway::PowerUpKind::Magnet);
        if (run == 19 * 60) ball->ActivePowerUp(rollway::PowerUpKind::X2);
      }
      const double cpuStart = ThreadCpuMilliseconds();
      const auto start = Clock::now();
      engine.Frame(1.0f / 60);
      renderer->Finish();
      const double cpu = ThreadCpuMilliseconds() - cpuStart;
      const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const auto* spawner = rollway::HandleSpawnAndSpeed::Instance.Get();
      const int pieces = spawner != nullptr ? spawner->PiecesCreated() : 0;
      const bool built = pieces != piecesBefore;
      piecesBefore = pieces;
      if (built) continue;
      longestWall = std::max(longestWall, wall);
      if (cpu > longestCpu) {
        longestCpu = cpu;
        longestCpuAt = (frame + 1) / 60.0;
      }
      if (cpu > 50) ++over50;
    }
  }
  state.counters["renderer_create_ms"] = primingMs;
  state.counters["longest_frame_wall_ms"] = longestWall;
  state.counters["longest_frame_cpu_ms"] = longestCpu;
  state.counters["longest_frame_at_s"] = longestCpuAt;
  state.counters["frames_over_50ms"] = over50;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_FirstRunFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
