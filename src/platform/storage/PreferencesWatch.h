#pragma once

#include <cstdint>

#include "platform/storage/Preferences.h"

namespace platform {

/// Tells whoever keeps something derived from a preferences store's values when to derive it again:
/// when the store is another one (or none) or its revision has moved since the last look.
class PreferencesWatch {
 public:
  /// True at the first look, and whenever `store` or its revision differs from the last look's.
  bool Moved(const Preferences* store) {
    const std::uint64_t revision = store != nullptr ? store->Revision() : 0;
    // No two states of any stores in the process share a revision, so a store opened where a
    // closed one lived in memory is told apart from it.
    if (looked_ && store == store_ && revision == revision_) return false;
    looked_ = true;
    store_ = store;
    revision_ = revision;
    return true;
  }

 private:
  bool looked_ = false;
  const Preferences* store_ = nullptr;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
