#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Component;

/// Calls of components' registered operations by name, each due at a moment of game time. The
/// engine fires the due ones once per frame, after the routines.
///
/// Calls due at the same moment run in the order they were asked; a call asked while others run
/// waits for the next firing. A call whose component has been destroyed, or whose destruction has
/// been asked, is dropped.
class DelayedCallQueue {
 public:
  /// How close to its moment a call counts as due, so that sums of frame times that round a little
  /// below a whole second still fire a call asked for after that second.
  static constexpr double kTimeTolerance = 1e-6;

  /// Adds a call of `operation` (which the caller has checked the class registers) due at `due`.
  void Add(Component& component, std::string operation, double due);
  /// Forgets the component's pending calls of `operation`, or all of them for an empty name.
  void Cancel(const Component& component, std::string_view operation);
  bool IsPending(const Component& component, std::string_view operation) const;
  /// Runs every call due by `now`, earliest first.
  void FireDue(double now);
  /// Forgets the calls of components that are gone (after destructions have been carried out).
  void DropDead();

 private:
  struct Call {
    Ref<Component> target;
    /// The component the call was asked on, kept to count it off once the component is gone.
    const Component* asker;
    std::string operation;
    double due;
    std::uint64_t order;
  };

  void Forget(const Call& call);

  std::vector<Call> calls_;
  /// How many calls each component has pending. Most cancels (every pooled copy cancels its timer
  /// as it is handed out) find none, and must not walk every pending call to learn it: that made
  /// handing out N copies cost N² steps.
  std::unordered_map<const Component*, std::size_t> pendingCounts_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace platform
