/*
 * Runs jobs at their due times, on a worker thread or, with frame-thread timing, inside the
 * caller's own time step. Scheduling files a job by due time, and advancing the clock makes the
 * due ones run. Driven timing holds the caller until they have finished, while real timing lets
 * the worker's clock run on between calls. One mutex guards the queue, clock and flags, and is
 * released while a job runs.
 */
#include "platform/ads/AdEventThread.h"

#include <utility>

namespace platform {
namespace {

// Driven clocks add up frame times in floating point; a load due at 1 s must not miss the frame
// whose clock reads 0.9999999.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

AdEventThread::AdEventThread(Timing timing) : timing_(timing) {}

AdEventThread::~AdEventThread() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between its check and its sleep. Jobs still
    // queued are dropped; one already running is waited for.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void AdEventThread::Schedule(double due, Job job) {
  {
    std::lock_guard lock(mutex_);
    // The counter breaks ties: jobs due at the same time run in the order scheduled.
    pending_.emplace(std::pair(due, nextOrder_++), std::move(job));
    if (timing_ == Timing::FrameThread) return;
    if (!worker_.joinable()) {
      worker_ = std::thread(&AdEventThread::Work, this);
      workerId_ = worker_.get_id();
    }
  }
  wake_.notify_all();
}

void AdEventThread::AdvanceTo(double now) {
  if (timing_ == Timing::FrameThread) {
    RunDueHere(now);
    return;
  }
  std::unique_lock lock(mutex_);
  toldTime_ = now;
  if (timing_ == Timing::Real) toldAt_ = Steady::now();
  // Most frames have nothing due: the worker sleeps on, and nothing is waited for.
  if (SettledLocked(now)) return;
  wake_.notify_all();
  // A job must not advance the clock itself here: it would wait for its own end.
  if (timing_ == Timing::Driven) settled_.wait(lock, [this, now] { return SettledLocked(now); });
}

void AdEventThread::RunDueHere(double now) {
  std::unique_lock lock(mutex_);
  toldTime_ = now;
  while (!SettledLocked(now)) {
    Job job = std::move(pending_.begin()->second);
    pending_.erase(pending_.begin());
    workerId_ = std::this_thread::get_id();
    lock.unlock();  // a job may schedule another
    job();
    // Frees what the job captured before the lock is taken again, so a destructor may schedule
    // too.
    job = nullptr;
    lock.lock();
  }
}

std::thread::id AdEventThread::WorkerId() const {
  std::lock_guard lock(mutex_);
  return workerId_;
}

double AdEventThread::NowLocked() const {
  if (timing_ == Timing::Driven) return toldTime_;
  return toldTime_ + std::chrono::duration<double>(Steady::now() - toldAt_).count();
}

bool AdEventThread::DueLocked() const {
  return !pending_.empty() && pending_.begin()->first.first <= NowLocked() + kTimeTolerance;
}

bool AdEventThread::SettledLocked(double now) const {
  return !running_ && (pending_.empty() || pending_.begin()->first.first > now + kTimeTolerance);
}

void AdEventThread::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (DueLocked()) {
      Job job = std::move(pending_.begin()->second);
      pending_.erase(pending_.begin());
      running_ = true;
      lock.unlock();
      job();
      job = nullptr;  // whatever the job held goes here, on this thread
      lock.lock();
      running_ = false;
      settled_.notify_all();
      continue;
    }
    settled_.notify_all();
    if (timing_ == Timing::Real && !pending_.empty()) {
      // Due at 12 with the clock at 10.5 sleeps 1.5 s; an earlier wake just goes round the loop
      // again.
      const double wait = pending_.begin()->first.first - NowLocked();
      wake_.wait_for(lock, std::chrono::duration<double>(wait));
    } else {
      wake_.wait(lock);
    }
  }
}

}  // namespace platform
