/*
 * Runs coroutines in start order: `Start` takes one to its first wait, and the two pass methods
 * later resume those whose wait is over. When a routine suspends, `BeginWait` writes clock
 * readings into its promise, and `IsDue` compares them with the clock on later passes. A routine
 * may start or stop others while it runs, so entries are only marked and their frames destroyed
 * during a pass. They leave the vector in `Sweep`, which waits until `passDepth_` is back to zero,
 * because running loops hold indices into it.
 */
#include "platform/core/RoutineScheduler.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// Driven clocks add up frame times in floating point: 60 frames of 1/60 s may fall short of 1 s by
// a rounding error, which must not cost a whole extra frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

namespace detail {
void BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind, double seconds) {
  // `Start` sets the scheduler before the first resume, so even the first `co_await` finds it
  // here.
  const Clock& clock = promise.scheduler->GetClock();
  promise.wait.kind = kind;
  promise.wait.stamp = kind == RoutineWait::Kind::PhysicsStep ? clock.PhysicsStepCount() : clock.FrameCount();
  switch (kind) {
    case RoutineWait::Kind::GameSeconds:
      // `WaitSeconds(2)` begun at game time 5 is over at 7.
      promise.wait.until = clock.GameTime() + seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      promise.wait.until = clock.RealTime() + seconds;
      break;
    default:
      promise.wait.until = 0;
      break;
  }
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) {
    // The handle is null where `Finish` has already destroyed the frame.
    if (entry.handle) entry.handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  handle.promise().scheduler = this;
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, &owner, handle});
  // Counts as a pass of its own: a `Stop` called inside the routine then can't sweep the vector
  // and shift the index that `Resume` is using.
  ++passDepth_;
  Resume(entries_.size() - 1);
  --passDepth_;
  if (passDepth_ == 0) Sweep();
  // A routine that ended or was stopped before its first wait gives an empty handle.
  return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == handle.id && !entries_[i].stopped) {
      entries_[i].stopped = true;
      // A running routine is only marked; `Resume` destroys its frame once control is back from
      // it.
      if (!entries_[i].running) Finish(i);
      break;
    }
  }
  if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner == &owner && !entries_[i].stopped) {
      entries_[i].stopped = true;
      if (!entries_[i].running) Finish(i);
    }
  }
  if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::IsDue(const Routine::promise_type& promise, bool physicsPass) const {
  const RoutineWait& wait = promise.wait;
  switch (wait.kind) {
    case RoutineWait::Kind::PhysicsStep:
      return physicsPass && wait.stamp < clock_.PhysicsStepCount();
    case RoutineWait::Kind::Frame:
      return !physicsPass && wait.stamp < clock_.FrameCount();
    case RoutineWait::Kind::GameSeconds:
      // The strict comparison keeps a wait of zero or negative length from ending in the frame
      // that began it: stamp 10 is due from frame 11 on.
      return !physicsPass && wait.stamp < clock_.FrameCount() &&
             clock_.GameTime() + kTimeTolerance >= wait.until;
    case RoutineWait::Kind::RealSeconds:
      return !physicsPass && wait.stamp < clock_.FrameCount() &&
             clock_.RealTime() + kTimeTolerance >= wait.until;
    case RoutineWait::Kind::None:
      // `Resume` sets this kind, so a routine in the middle of running is not resumed a second
      // time by a nested pass.
      return false;
  }
  return false;
}

void RoutineScheduler::ResumePhysicsStep() {
  ++passDepth_;
  // Routines started during the pass are appended and already ran to their first wait.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries_[i].stopped && IsDue(entries_[i].handle.promise(), true)) Resume(i);
  }
  --passDepth_;
  if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::ResumeFrame() {
  ++passDepth_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries_[i].stopped && IsDue(entries_[i].handle.promise(), false)) Resume(i);
  }
  --passDepth_;
  if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::Handle handle = entries_[index].handle;
  handle.promise().wait.kind = RoutineWait::Kind::None;
  entries_[index].running = true;
  handle.resume();
  // The routine may have started others, so the vector may have moved: index again.
  Entry& entry = entries_[index];
  entry.running = false;
  if (handle.done()) {
    if (handle.promise().failure) {
      try {
        std::rethrow_exception(handle.promise().failure);
      } catch (const std::exception& e) {
        Log::Error(fmt::format("a routine of \"{}\" failed: {}", entry.owner->Owner().Name(), e.what()));
      } catch (...) {
        Log::Error(fmt::format("a routine of \"{}\" failed", entry.owner->Owner().Name()));
      }
    }
    // A failed routine ends like a finished one, and the others go on.
    entry.stopped = true;
  }
  if (entry.stopped) Finish(index);
}

void RoutineScheduler::Finish(std::size_t index) {
  Entry& entry = entries_[index];
  entry.stopped = true;
  if (entry.handle) {
    // Cleared before the destroy: destructors in the frame may call back into the scheduler, which
    // must not find this handle again. `entry` is not used afterwards, as the vector may have
    // moved.
    Routine::Handle handle = std::exchange(entry.handle, nullptr);
    handle.destroy();
  }
}

void RoutineScheduler::Sweep() {
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
}

}  // namespace platform
