#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

/// The thread on which a simulated ad service raises its events, as a real network's code does, and
/// the queue that brings them back to the main thread.
///
/// The main thread hands the worker a batch of jobs (the loads and shows that are due) and waits
/// until the worker has run them all; the jobs post what the game must hear to the main thread's
/// queue, which the main thread then runs. The wait is what keeps a run deterministic for a seed:
/// each frame hears exactly the events that were due on the engine's clock, however the two threads
/// happen to be scheduled.
///
/// The worker starts with the first batch and is joined by the destructor.
class AdEventThread {
 public:
  using Job = std::function<void()>;

  AdEventThread() = default;
  ~AdEventThread();
  AdEventThread(const AdEventThread&) = delete;
  AdEventThread& operator=(const AdEventThread&) = delete;

  /// Main thread: runs the jobs on the worker, in order, and returns once all have run.
  void RunOnWorker(std::vector<Job> jobs);
  /// Any thread: queues a call for the main thread.
  void PostToMain(Job call);
  /// Main thread: runs the queued calls, oldest first, including any queued while they run.
  void RunPosted();
  /// The worker's id (a default id until the worker has started).
  std::thread::id WorkerId() const;

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Job> batch_;
  bool batchPending_ = false;
  bool stopping_ = false;
  std::vector<Job> posted_;
  std::thread::id workerId_;
  std::thread worker_;  // last: it starts after, and is joined before, everything it uses
};

}  // namespace platform
