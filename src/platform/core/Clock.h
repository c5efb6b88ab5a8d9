#pragma once

#include <cstdint>

namespace platform {

/// The engine's clocks. In the window the real clock drives them; in tests and in the console the
/// caller does, one frame at a time, so every run is deterministic.
class Clock {
 public:
  /// Length of one fixed physics step, in scaled seconds.
  static constexpr float kPhysicsStep = 0.02f;

  /// Scaled seconds of the current frame; inside a physics step, the step's length.
  float DeltaTime() const { return inPhysicsStep_ ? kPhysicsStep : deltaTime_; }
  /// Seconds of the current frame, whatever the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since start: the clock of waits and delayed calls.
  double GameTime() const { return gameTime_; }
  /// Real seconds since start, which the time scale does not touch.
  double RealTime() const { return realTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Frames begun since start (the first frame is 1).
  std::uint64_t FrameCount() const { return frameCount_; }
  std::uint64_t PhysicsStepCount() const { return physicsStepCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class Engine;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  std::uint64_t physicsStepCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
