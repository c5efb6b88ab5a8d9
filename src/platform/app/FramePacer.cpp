#include "platform/app/FramePacer.h"

#include <thread>

namespace platform {

void FramePacer::SetRates(int framesPerSecond, int vsyncHz) {
  Clock::duration period{0};
  // Vertical sync holds a frame to the display's refresh already: waiting as well would miss a
  // refresh now and then and halve the rate of those frames.
  if (framesPerSecond > 0 && (vsyncHz <= 0 || framesPerSecond < vsyncHz - 1)) {
    period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  }
  if (period != period_) started_ = false;
  period_ = period;
}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now) {
  if (period_ == Clock::duration::zero()) {
    started_ = false;
    return now;
  }
  if (!started_ || now - due_ > kCatchUp * period_) {
    started_ = true;
    due_ = now;
  }
  due_ += period_;
  return due_ > now ? due_ : now;
}

void FramePacer::WaitUntil(Clock::time_point deadline) {
  constexpr auto kSpin = std::chrono::microseconds(500);
  if (Clock::now() + kSpin < deadline) std::this_thread::sleep_until(deadline - kSpin);
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace platform
