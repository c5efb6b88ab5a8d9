#include "platform/core/DelayedCallQueue.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

void DelayedCallQueue::Add(Component& component, std::string operation, double due) {
  calls_.push_back({Ref<Component>(component), std::move(operation), due, nextOrder_++});
}

void DelayedCallQueue::Cancel(const Component& component, std::string_view operation) {
  std::erase_if(calls_, [&](const Call& call) {
    return call.target.Get() == &component && (operation.empty() || call.operation == operation);
  });
}

bool DelayedCallQueue::IsPending(const Component& component, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.target.Get() == &component && call.operation == operation;
  });
}

void DelayedCallQueue::FireDue(double now) {
  // The due calls leave the queue before any runs: a call may ask for more calls, or cancel some.
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& call) {
    if (!call.target) return true;
    if (call.due > now + kTimeTolerance) return false;
    due.push_back(std::move(call));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const Call& call : due) {
    Component* target = call.target.Get();
    if (target == nullptr || target->destroyRequested_) continue;
    if (const OperationInfo* op = target->Class().FindOperation(call.operation)) op->call(*target, nullptr);
  }
}

void DelayedCallQueue::DropDead() {
  std::erase_if(calls_, [](const Call& call) { return !call.target; });
}

}  // namespace platform
