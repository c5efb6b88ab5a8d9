// The Playing scene's own interface: what its panels cost a frame while a run is played (the HUD's
// labels, power-up buttons and cool-downs refreshed from the store, laid out and batched), and how
// many draw calls it adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameHost.h"
#include "bench/Percentile.h"
#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiBatch.h"
#include "platform/ui/UiSystem.h"
#include "ui/MenuManager.h"

namespace {

/// A run three seconds in, the HUD shown with every label live; `withUi` false hides the canvas.
struct PlayingRun {
  explicit PlayingRun(bool withUi)
      : host({std::filesystem::temp_directory_path() / "rollway-game-ui-bench", 7}) {
    platform::Log::SetEcho(false);
    engine.LoadScene(rollway::kPlayingScene);
    engine.Frame(1.0f / 60);
    rollway::MenuManager::Instance->Play();
    for (int i = 0; i < 180; ++i) engine.Frame(1.0f / 60);
    engine.FindObject("Canvas")->SetActive(withUi);
  }
  rollway::GameHost host;
  platform::Engine& engine = host.GetEngine();
};

/// A whole frame of the run (physics, the world's components, the interface), with and without the
/// interface: the difference is what the interface costs the CPU a frame.
void BM_PlayingFrame(benchmark::State& state) {
  PlayingRun run(state.range(0) != 0);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.engine.Frame(1.0f / 60);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    // A run that ends is started again at once, so every frame is one of a run.
    if (rollway::GameManager::Instance &&
        rollway::GameManager::Instance->state != rollway::GameManager::State::Playing) {
      rollway::GameManager::Instance->state = rollway::GameManager::State::Playing;
    }
  }
  state.counters["median_us"] = bench::Percentile(micros, 0.5);
  state.counters["p99_us"] = bench::Percentile(micros, 0.99);
}
BENCHMARK(BM_PlayingFrame)->ArgName("ui")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// The HUD's layout and batching alone, as the renderer asks for them each frame.
void BM_PlayingHudLayout(benchmark::State& state) {
  PlayingRun run(true);
  auto& ui = *run.engine.GetSystem<platform::UiSystem>();
  platform::UiBatch batch;
  for (auto _ : state) {
    ui.LayOut({1280, 720});
    ui.Build(batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  state.counters["controls"] = static_cast<double>(ui.Entries().size());
  state.counters["batch_draws"] = static_cast<double>(batch.Draws().size());
}
BENCHMARK(BM_PlayingHudLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
