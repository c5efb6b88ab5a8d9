#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/StdCompat.h"  // coroutines

namespace platform {

class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, PhysicsStep, GameSeconds, RealSeconds };
  Kind kind = Kind::None;
  double until = 0;         // for the timed kinds: the clock reading at which the wait is over
  std::uint64_t stamp = 0;  // frame or physics-step count when the wait began
};

/// A component's timed sequence, written as a C++20 coroutine:
///
///     Routine BallController::FallingCo() {
///       isFalling = true;
///       co_await WaitSeconds(2);
///       Owner().SetActive(false);
///     }
///
/// and started with `StartRoutine(FallingCo())`. The engine resumes routines on the main thread in
/// the order they were started. Every wait lasts at least until the next pass of its kind: a
/// `WaitSeconds(0)` resumes in the next frame, never in the frame that began it.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_;
};

/// Identifies a started routine; empty when the start was refused. Stopping clears it.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
/// Fills in the wait of the suspending routine from the scheduler's clocks.
void BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind, double seconds);

struct WaitAwaiter {
  RoutineWait::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { BeginWait(handle.promise(), kind, seconds); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits until the routine pass of the next frame.
inline detail::WaitAwaiter NextFrame() { return {RoutineWait::Kind::Frame, 0}; }
/// Waits until the next physics step (resumed after the components' `OnPhysicsStep`, before the
/// simulation).
inline detail::WaitAwaiter NextPhysicsStep() { return {RoutineWait::Kind::PhysicsStep, 0}; }
/// Waits `seconds` of scaled game time (at least until the next frame).
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {RoutineWait::Kind::GameSeconds, seconds}; }
/// Waits `seconds` of real time since start, which time scale does not touch.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) {
  return {RoutineWait::Kind::RealSeconds, seconds};
}

}  // namespace platform
