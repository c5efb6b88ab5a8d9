// Costs of the engine core's frame: idle objects, and routines waiting a frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

class Idle : public platform::Component {};
class IdleToo : public platform::Component {};
class IdleThree : public platform::Component {};

/// One frame of a scene of 1,000 objects with three components each that do nothing.
void BM_IdleFrame(benchmark::State& state) {
  platform::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    platform::GameObject& object = engine.CreateObject("object");
    object.Add<Idle>();
    object.Add<IdleToo>();
    object.Add<IdleThree>();
  }
  engine.Frame(1.0f / 60);  // start everything
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

class Waiter : public platform::Component {
 public:
  platform::Routine Loop() {
    for (;;) co_await platform::NextFrame();
  }
};

/// Resuming 1,000 routines that each wait one frame (one frame of an otherwise empty scene).
void BM_ResumeRoutines(benchmark::State& state) {
  platform::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    Waiter& waiter = engine.CreateObject("waiter").Add<Waiter>();
    waiter.StartRoutine(waiter.Loop());
  }
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ResumeRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
