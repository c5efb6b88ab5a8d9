#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Transform;

/// The transforms a system mirrors (the physics world's colliders and static surfaces) that changed
/// since the system last looked, so that it looks at what moved rather than at
/// everything it mirrors. A watched transform is listed, once, when it or one of its ancestors moves,
/// turns, scales or is reparented; the system takes the list when it catches up.
///
/// Watches are counted (as many `Unwatch` calls as `Watch` calls end one). A transform that dies while
/// watched leaves the list by itself, and a list that dies stops its watches: neither has to outlive
/// the other. Main thread only, like transforms.
class ChangedTransforms {
 public:
  ChangedTransforms() = default;
  ChangedTransforms(const ChangedTransforms&) = delete;
  ChangedTransforms& operator=(const ChangedTransforms&) = delete;
  ~ChangedTransforms();

  void Watch(Transform& transform);
  void Unwatch(Transform& transform);
  bool Watches(const Transform& transform) const;

  /// The watched transforms that changed since the last call, each once, in the order of their first
  /// change; they are listed afresh at their next change. The answer holds until the next call; one
  /// that stops being watched or dies meanwhile reads as null in it.
  const std::vector<Transform*>& Take();

 private:
  friend class Transform;
  /// Called by a watched transform at its first change since the last `Take`.
  void List(Transform& transform) { listed_.push_back(&transform); }
  /// Called by a watched transform that dies.
  void Forget(Transform& transform);

  std::vector<Transform*> watched_;
  std::vector<Transform*> listed_;
  std::vector<Transform*> taken_;
};

}  // namespace platform
