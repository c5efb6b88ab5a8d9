#pragma once

#include <chrono>

namespace platform {

/// Paces a frame loop to a target frame rate. Frames are due on a fixed schedule (one period
/// apart), not a period after the last one ended, so a slow frame is caught up by the next ones
/// instead of slowing every later frame; after a stall of more than `kCatchUp` periods the schedule
/// starts again from now rather than racing. Where the display's vertical sync already holds each
/// frame to a refresh at or below the period, the pacer leaves the waiting to it.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  /// How many periods a loop may fall behind before its schedule is started afresh.
  static constexpr int kCatchUp = 3;

  /// `framesPerSecond` of 0 or less: no cap. `vsyncHz`: the refresh rate the display's vertical
  /// sync holds frames to (0: none).
  void SetRates(int framesPerSecond, int vsyncHz);

  /// Call when a frame has been shown: when the next frame should start (`now` when there is
  /// nothing to wait for).
  Clock::time_point Next(Clock::time_point now);
  /// Waits until `deadline` precisely: sleeps most of the way, then yields the last moments, as a
  /// plain sleep may overshoot by a good part of a millisecond.
  static void WaitUntil(Clock::time_point deadline);

 private:
  Clock::duration period_{0};
  Clock::time_point due_{};
  bool started_ = false;
};

}  // namespace platform
