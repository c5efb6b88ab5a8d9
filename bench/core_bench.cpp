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

namespace {

class Timed : public platform::Component {
 public:
  void Expire() {}
  static void Describe(platform::ClassBuilder<Timed>& c) { c.Operation("Expire", &Timed::Expire); }
};

/// Handing out pooled copies: each one cancels its timer and asks for a new one while the timers of
/// all the copies before it are still pending (the effect pool's pre-spawn). Per copy, this should
/// not grow with the number of copies.
void BM_RestartTimerAmongPendingCalls(benchmark::State& state) {
  const auto pending = static_cast<int>(state.range(0));
  for (auto _ : state) {
    platform::Engine engine;
    for (int i = 0; i < pending; ++i) {
      Timed& timed = engine.CreateObject("copy").Add<Timed>();
      timed.CancelCallLater("Expire");
      timed.CallLater("Expire", 1);
    }
  }
  state.SetItemsProcessed(state.iterations() * pending);
}
BENCHMARK(BM_RestartTimerAmongPendingCalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
