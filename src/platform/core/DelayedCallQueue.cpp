/*
 * Holds calls by operation name until game time reaches their due moment, then runs them through
 * the target's class. A per-component count mirrors the list, so every path that removes a call
 * must also count it off through Forget. FireDue takes its batch out before running it, so an
 * operation that asks for itself again waits for a later firing.
 */
#include "platform/core/DelayedCallQueue.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

void DelayedCallQueue::Add(Component& component, std::string operation, double due) {
  calls_.push_back({Ref<Component>(component), &component, std::move(operation), due, nextOrder_++});
  ++pendingCounts_[&component];
}

void DelayedCallQueue::Forget(const Call& call) {
  auto count = pendingCounts_.find(call.asker);
  // Erasing at zero keeps a key's presence meaning at least one pending call, which Cancel and
  // IsPending test first.
  if (count != pendingCounts_.end() && --count->second == 0) pendingCounts_.erase(count);
}

void DelayedCallQueue::Cancel(const Component& component, std::string_view operation) {
  if (!pendingCounts_.contains(&component)) return;
  std::erase_if(calls_, [&](const Call& call) {
    const bool cancelled =
        call.target.Get() == &component && (operation.empty() || call.operation == operation);
    if (cancelled) Forget(call);
    return cancelled;
  });
}

bool DelayedCallQueue::IsPending(const Component& component, std::string_view operation) const {
  if (!pendingCounts_.contains(&component)) return false;
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.target.Get() == &component && call.operation == operation;
  });
}

void DelayedCallQueue::FireDue(double now) {
  // The due calls leave the queue before any runs: a call may ask for more calls, or cancel some.
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& call) {
    // With now at 1.9999995, a call due at 2.0 is within the tolerance and leaves; calls with dead
    // targets leave whatever their due time.
    if (call.target && call.due > now + kTimeTolerance) return false;
    Forget(call);
    if (call.target) due.push_back(std::move(call));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const Call& call : due) {
    Component* target = call.target.Get();
    // An earlier call in this batch may have destroyed this target or asked for its destruction.
    if (target == nullptr || target->destroyRequested_) continue;
    if (const OperationInfo* op = target->Class().FindOperation(call.operation)) op->call(*target, nullptr);
  }
}

void DelayedCallQueue::DropDead() {
  std::erase_if(calls_, [this](const Call& call) {
    if (call.target) return false;
    // The target no longer resolves, so the count is found by the asker's address.
    Forget(call);
    return true;
  });
}

}  // namespace platform
