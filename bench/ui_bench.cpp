// The retained UI's cost for a frame of a heads-up display like the game's: a dozen labels set
// every frame (most to the text they already have, the distance to a new one), three power-up
// buttons with cool-down dials and bars, a pause button, laid out, given the frame's input and
// gathered into the batch the GPU draws. Budget: under 50 µs of CPU a frame, and at most 10 draw
// calls for the whole UI (measured on Mesa's software renderer off-screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "app/GameHost.h"
#include "game/SceneNames.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace {

/// The display and what the game refreshes on it every frame.
struct Hud {
  std::vector<platform::Label*> labels;
  std::vector<platform::Picture*> dials;
  std::vector<platform::Transform*> bars;
};

template <class T>
T& Control(platform::Engine& engine, const std::string& name, platform::GameObject& parent) {
  return engine.CreateObject(name, &parent.GetTransform()).Add<T>();
}

Hud BuildHud(platform::Engine& engine) {
  Hud hud;
  platform::GameObject& canvas = engine.CreateObject("Canvas");
  canvas.Add<platform::Canvas>();
  auto& panel = canvas.Add<platform::Panel>();
  panel.Stretch();
  panel.color.a = 0;
  panel.blocksPointer = false;
  panel.keyboardNavigation = false;

  auto label = [&](const std::string& name, glm::vec2 anchor, glm::vec2 at, float size) -> platform::Label& {
    auto& l = Control<platform::Label>(engine, name, canvas);
    l.Place(anchor, at, {320, size * 1.4f});
    l.fontSize = size;
    l.outline = true;
    hud.labels.push_back(&l);
    return l;
  };
  label("Distance", {0.5f, 0}, {0, 20}, 56);
  label("Level", {0.5f, 0}, {0, 90}, 28);
  label("Diamonds", {1, 0}, {-20, 20}, 36).Owner().Add<platform::UiAnimation>().clips = {{"collect"}};
  label("Best", {0, 0}, {20, 20}, 28);
  label("Reward", {0, 0}, {20, 60}, 22);

  auto& pause = Control<platform::Button>(engine, "Pause", canvas);
  pause.Place({0, 1}, {20, -20}, {90, 90});
  label("PauseLabel", {0.5f, 0.5f}, {0, 0}, 40)
      .Owner()
      .GetTransform()
      .SetParent(&pause.GetTransform(), false);

  for (int i = 0; i < 3; ++i) {
    const std::string kind = i == 0 ? "Shield" : i == 1 ? "Magnet" : "X2";
    auto& button = Control<platform::Button>(engine, kind, canvas);
    button.Place({1, 1}, {-20.0f - 130.0f * static_cast<float>(i), -20}, {110, 110});
    button.action = "Ball.Active" + kind;
    auto& dial = Control<platform::Picture>(engine, "Cooldown", button.Owner());
    dial.Stretch();
    dial.color = {0, 0, 0, 0.55f};
    dial.fillMethod = platform::FillMethod::Radial360;
    hud.dials.push_back(&dial);
    auto& bar = Control<platform::Picture>(engine, "Bar", button.Owner());
    bar.Place({0, 1}, {0, 8}, {110, 8});
    bar.pivot = {0, 0};
    hud.bars.push_back(&bar.GetTransform());
    auto& count = Control<platform::Label>(engine, "Count", button.Owner());
    count.Place({1, 0}, {0, 0}, {40, 30});
    count.fontSize = 24;
    hud.labels.push_back(&count);
    auto& seconds = Control<platform::Label>(engine, "Seconds", button.Owner());
    seconds.Stretch();
    seconds.fontSize = 40;
    hud.labels.push_back(&seconds);
  }
  return hud;
}

/// What the game does with the display in one frame.
void Refresh(Hud& hud, int frame) {
  hud.labels[0]->Format("{}M", frame / 6);
  hud.labels[1]->Format("LEVEL {}", 3);
  hud.labels[2]->SetNumber(1234);
  hud.labels[3]->Format("BEST: {}M", 560);
  hud.labels[4]->Format("FREE {}", 200);
  hud.labels[5]->SetText("II");
  for (std::size_t i = 0; i < 3; ++i) {
    hud.labels[6 + 2 * i]->SetNumber(2);
    hud.labels[7 + 2 * i]->SetNumber(12);
    hud.dials[i]->fillAmount = 0.4f;
    hud.bars[i]->SetLocalScale({0.6f, 1, 1});
  }
}

void BM_HudFrameCpu(benchmark::State& state) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  auto& input = engine.AddSystem(std::make_unique<platform::Input>());
  auto& ui = engine.AddSystem(std::make_unique<platform::UiSystem>(engine));
  Hud hud = BuildHud(engine);
  platform::UiBatch batch;
  engine.Frame(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    Refresh(hud, frame++);
    // A finger resting on the screen, as while steering with the pointer.
    input.PushPointerEvent({platform::PointerEvent::Phase::Move, {0.5f, 0.5f}, 1});
    input.BeginFrame();
    ui.BeginFrame();
    ui.LayOut({1280, 720});
    ui.Build(batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  state.counters["controls"] = static_cast<double>(ui.Entries().size());
  state.counters["vertices"] = static_cast<double>(batch.Vertices().size());
  state.counters["batch_draws"] = static_cast<double>(batch.Draws().size());
}
BENCHMARK(BM_HudFrameCpu)->Unit(benchmark::kMicrosecond);

/// The same display drawn by the renderer (nothing else on the screen): the draw calls it takes.
void BM_HudDrawCalls(benchmark::State& state) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  engine.AddSystem(std::make_unique<platform::Input>());
  engine.AddSystem(std::make_unique<platform::UiSystem>(engine));
  Hud hud = BuildHud(engine);
  std::string error;
  std::shared_ptr<platform::Window> window = bench::OpenOffscreenWindow(state);
  if (!window) return;
  platform::RendererOptions options;
  options.present = false;
  auto renderer = platform::Renderer::Create(engine, window, options, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    Refresh(hud, frame++);
    engine.Frame(1.0f / 60);
    renderer->DrawFrame();
    renderer->Finish();
  }
  state.counters["ui_draw_calls"] = renderer->LastFrameStats().drawCalls;
}
BENCHMARK(BM_HudDrawCalls)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The game's own heads-up display in the Playing scene during a run: its layout, input and batch
/// (the game's components set its labels in their frames, which this leaves out); the argument says
/// whether each frame lays it out again, finds nothing changed, or finds the diamond counter in the
/// middle of its pulse (its animated scale moved since the last frame).
void BM_PlayingHudUi(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-ui-bench";
  std::filesystem::create_directories(data);
  {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    engine.LoadScene(rollway::kPlayingScene);
    engine.Frame(1.0f / 60);
    platform::Component* menu = engine.FindComponentByClass("MenuManager");
    if (menu == nullptr) {
      state.SkipWithError("no MenuManager in the Playing scene");
      return;
    }
    menu->Class().FindOperation("Play")->call(*menu, nullptr);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    platform::UiSystem& ui = host.GetUi();
    platform::UiBatch batch;
    const bool again = state.range(0) == 1;
    platform::GameObject* counter = engine.FindObject("Canvas/HUD/Diamonds");
    auto* pulsing = state.range(0) == 2 && counter != nullptr ? counter->Get<platform::Widget>() : nullptr;
    if (state.range(0) == 2 && pulsing == nullptr) {
      state.SkipWithError("no diamond counter at Canvas/HUD/Diamonds");
      return;
    }
    int frame = 0;
    for (auto _ : state) {
      if (pulsing != nullptr) {
        const float s = 1.0f + 0.01f * static_cast<float>(++frame % 20);
        pulsing->animationScale = {s, s};
      }
      ui.BeginFrame();
      if (again) ui.LayOut({1280, 720});
      ui.Build(batch);
      benchmark::DoNotOptimize(batch.Vertices().data());
    }
    state.counters["controls"] = static_cast<double>(ui.Entries().size());
    state.counters["batch_draws"] = static_cast<double>(batch.Draws().size());
  }
  std::filesystem::remove_all(data);
}
// 1: laid out again every frame, as after any change; 0: a frame in which nothing changed; 2: the
// diamond counter's pulse moved.
BENCHMARK(BM_PlayingHudUi)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
