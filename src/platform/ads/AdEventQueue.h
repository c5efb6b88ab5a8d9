#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// The one way an ad service's events reach the game: the service's own thread (a real SDK's
/// callback thread, or the simulation's worker) posts each event as a call, and the frame loop
/// drains the queue at the start of a frame, so every handler of the game runs on the main thread.
///
/// The contract, for the simulated services and for an adapter over a real SDK alike:
/// - `Post` is safe from any thread, at any time, also while `Drain` runs;
/// - `Drain` runs on the main thread only, at the start of a frame, and runs every call posted
///   before it returns, oldest first, including calls posted by the calls it runs;
/// - a posted call must not touch state of the SDK's thread: it carries what it needs by value, and
///   checks that what it is for still exists (an ad destroyed or loaded again) when it runs.
class AdEventQueue {
 public:
  using Call = std::function<void()>;

  /// Any thread: queues `call` for the main thread.
  void Post(Call call);
  /// Main thread: runs the queued calls, oldest first, until none is left.
  void Drain();

 private:
  std::mutex mutex_;
  std::vector<Call> posted_;
};

}  // namespace platform
