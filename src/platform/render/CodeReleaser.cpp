#include "platform/render/CodeReleaser.h"

#include <chrono>

namespace platform {

CodeReleaser::~CodeReleaser() { Collect(true); }

void CodeReleaser::Collect(bool wait) {
  if (!running_.valid()) return;
  if (!wait && running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  last_ = running_.get();
  ++releases_;
}

void CodeReleaser::ReleaseNow() {
  Collect(true);
  last_ = CodePages::Release();
  ++releases_;
}

void CodeReleaser::Poll() {
  Collect(false);
  if (!wanted_ || running_.valid()) return;
  wanted_ = false;
  running_ = std::async(std::launch::async, &CodePages::Release);
}

}  // namespace platform
