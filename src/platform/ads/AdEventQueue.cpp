/*
 * Swaps the whole batch out under the lock and runs it unlocked, so a running call can post
 * another without deadlock.
 */
#include "platform/ads/AdEventQueue.h"

#include <utility>

namespace platform {

void AdEventQueue::Post(Call call) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(call));
}

void AdEventQueue::Drain() {
  for (;;) {
    std::vector<Call> calls;
    {
      std::lock_guard lock(mutex_);
      calls.swap(posted_);
    }
    if (calls.empty()) return;
    for (Call& call : calls) call();
  }
}

}  // namespace platform
