#include "platform/ads/AdEventThread.h"

#include <utility>

namespace platform {

AdEventThread::~AdEventThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void AdEventThread::RunOnWorker(std::vector<Job> jobs) {
  if (jobs.empty()) return;
  std::unique_lock lock(mutex_);
  if (!worker_.joinable()) {
    worker_ = std::thread(&AdEventThread::Work, this);
    workerId_ = worker_.get_id();
  }
  batch_ = std::move(jobs);
  batchPending_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return !batchPending_; });
}

void AdEventThread::PostToMain(Job call) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(call));
}

void AdEventThread::RunPosted() {
  for (;;) {
    std::vector<Job> calls;
    {
      std::lock_guard lock(mutex_);
      calls.swap(posted_);
    }
    if (calls.empty()) return;
    for (Job& call : calls) call();
  }
}

std::thread::id AdEventThread::WorkerId() const {
  std::lock_guard lock(mutex_);
  return workerId_;
}

void AdEventThread::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return batchPending_ || stopping_; });
    if (batchPending_) {
      std::vector<Job> jobs = std::move(batch_);
      batch_.clear();
      // The jobs post back through the same mutex.
      lock.unlock();
      for (Job& job : jobs) job();
      jobs.clear();  // whatever the jobs held goes on this thread, while the main thread still waits
      lock.lock();
      batchPending_ = false;
      done_.notify_one();
      continue;
    }
    if (stopping_) return;
  }
}

}  // namespace platform
