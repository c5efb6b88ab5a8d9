/*
 * Collects the watched transforms that changed and hands them over in batches. Each side knows the
 * other: this list holds pointers to its transforms and they hold watches on it, so both ends must
 * be updated together, whichever goes first.
 */
#include "platform/core/ChangedTransforms.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace platform {

ChangedTransforms::~ChangedTransforms() {
  for (Transform* transform : watched_) transform->DropWatch(*this);
}

void ChangedTransforms::Watch(Transform& transform) {
  if (transform.AddWatch(*this)) watched_.push_back(&transform);
}

void ChangedTransforms::Unwatch(Transform& transform) {
  if (transform.RemoveWatch(*this)) Forget(transform);
}

bool ChangedTransforms::Watches(const Transform& transform) const {
  return std::any_of(transform.watches_.begin(), transform.watches_.end(),
                     [this](const Transform::Watch& w) { return w.list == this; });
}

const std::vector<Transform*>& ChangedTransforms::Take() {
  // Swapping the two vectors reuses their storage. It also overwrites the previous answer.
  taken_.swap(listed_);
  listed_.clear();
  // Until it is unlisted, a transform would not report its next change.
  for (Transform* transform : taken_) transform->Unlist(*this);
  return taken_;
}

void ChangedTransforms::Forget(Transform& transform) {
  const auto found = std::find(watched_.begin(), watched_.end(), &transform);
  if (found != watched_.end()) {
    *found = watched_.back();
    watched_.pop_back();
  }
  std::erase(listed_, &transform);
  // Nulled rather than erased, so a caller still looping over the last answer keeps valid
  // iterators.
  std::replace(taken_.begin(), taken_.end(), &transform, static_cast<Transform*>(nullptr));
}

}  // namespace platform
