#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

/// The thread of a simulated ad service, which does what a real SDK's thread does: it runs each
/// job (a load answering, an ad closing) at the job's own time, alongside the frame loop, and the
/// jobs post what the game must hear to the `AdEventQueue`.
///
/// Times are the engine clock's real time, which the main thread passes on at the start of each
/// frame (`AdvanceTo`). How the worker follows that clock:
/// - `Timing::Real` (the window, where the real clock drives the engine): the worker keeps time by
///   itself from the last time it was told, runs a job the moment it falls due, and the frame start
///   never waits for it; an event raised meanwhile is heard at the next frame start.
/// - `Timing::Driven` (tests, the console, headless runs, where the caller steps the clock): the
///   worker runs a job once the driven clock has passed its due time, and the frame start waits
///   only until every job already due has run. A job due at once (a close, an answer to a show)
///   runs on the worker straight away, alongside the rest of the frame. So each frame hears exactly
///   the events due by its clock, however the threads are scheduled, and a run replays for a seed.
/// - `Timing::FrameThread` (a host without threads, such as a browser's page): there is no worker.
///   Each frame start runs, on the frame's own thread and in order, every job due by the time it is
///   told, including jobs those jobs schedule for no later; the events they post are heard at that
///   same frame start. A job due at once waits for the next frame start.
///
/// The worker starts with the first job and is joined by the destructor.
class AdEventThread {
 public:
  using Job = std::function<void()>;
  enum class Timing { Driven, Real, FrameThread };

  explicit AdEventThread(Timing timing = Timing::Driven);
  ~AdEventThread();
  AdEventThread(const AdEventThread&) = delete;
  AdEventThread& operator=(const AdEventThread&) = delete;

  /// Any thread: runs `job` on the worker once the time has reached `due`; jobs due at the same
  /// time run in the order scheduled.
  void Schedule(double due, Job job);
  /// Main thread, at the start of a frame: the engine's real time is now `now`. Driven, returns once
  /// every job due by `now` has run; real, returns at once; frame thread, runs them here first.
  void AdvanceTo(double now);
  /// The thread the jobs run on: the worker's id (a default id until the worker has started), or
  /// with `Timing::FrameThread` the frame's (a default id until a job has run).
  std::thread::id WorkerId() const;
  Timing GetTiming() const { return timing_; }

 private:
  using Steady = std::chrono::steady_clock;

  void Work();
  void RunDueHere(double now);
  /// The time as the worker sees it (mutex held).
  double NowLocked() const;
  bool DueLocked() const;
  bool SettledLocked(double now) const;

  const Timing timing_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::map<std::pair<double, std::uint64_t>, Job> pending_;  // by due time, then order scheduled
  std::uint64_t nextOrder_ = 0;
  double toldTime_ = 0;
  Steady::time_point toldAt_ = Steady::now();
  bool running_ = false;
  bool stopping_ = false;
  std::thread::id workerId_;
  std::thread worker_;  // last: it starts after, and is joined before, everything it uses
};

}  // namespace platform
