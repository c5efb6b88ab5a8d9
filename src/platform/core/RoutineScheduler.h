#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Clock;
class Component;

/// Owns every running routine and resumes them in start order. Each routine belongs to a component;
/// the engine stops a component's routines when its object is deactivated or destroyed.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Runs the routine at once up to its first wait and keeps it if it is not finished then.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  /// Resumes the routines waiting for a physics step.
  void ResumePhysicsStep();
  /// Resumes the routines whose frame wait or timed wait is over.
  void ResumeFrame();

  const Clock& GetClock() const { return clock_; }

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    bool running = false;  // inside resume(): destroying it now would destroy a live frame
    bool stopped = false;
  };

  bool IsDue(const Routine::promise_type& promise, bool physicsPass) const;
  void Resume(std::size_t index);
  void Finish(std::size_t index);
  void Sweep();

  const Clock& clock_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace platform
