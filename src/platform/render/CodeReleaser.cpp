/*
 * A worker thread only searches for ranges, while unmapping stays on the calling thread; a valid
 * `running_` marks a search not yet collected.
 */
#include "platform/render/CodeReleaser.h"

#include <chrono>

namespace platform {

CodeReleaser::~CodeReleaser() { Collect(true, false); }

void CodeReleaser::Collect(bool wait, bool unmap) {
  if (!running_.valid()) return;
  if (!wait && running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // `get` leaves the future invalid, which lets `Poll` start another search.
  const std::vector<CodePages::Range> found = running_.get();
  if (!unmap) return;
  ++releases_;
  std::size_t resident = 0;
  for (const CodePages::Range& range : found) resident += range.resident;
  // With 40 MiB in use and an 8 MiB threshold, finding 47 MiB only updates the figure; 48 MiB
  // unmaps.
  if (resident < inUse_ + worthReleasing_) {
    last_ = {resident, 0};
    inUse_ = resident;
    return;
  }
  last_ = CodePages::Unmap(found);
}

void CodeReleaser::ReleaseNow() {
  Collect(true, true);
  last_ = CodePages::Release();
  ++releases_;
}

void CodeReleaser::Poll() {
  Collect(false, true);
  if (!wanted_ || running_.valid()) return;
  wanted_ = false;
  running_ = std::async(std::launch::async, &CodePages::Find);
}

}  // namespace platform
