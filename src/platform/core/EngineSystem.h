#pragma once

namespace platform {

/// A subsystem that takes part in the frame (input, physics, rendering, audio). Systems are added
/// to the engine and called in the order added, at the points of the frame named below.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  /// Step 1 of the frame: read input devices and events.
  virtual void BeginFrame() {}
  /// Once per fixed step, after the components' `OnPhysicsStep` and the routines waiting for the
  /// step: push moved transforms, simulate, write poses back, hand out contact begins.
  virtual void PhysicsStep(float seconds) { (void)seconds; }
  /// Step 6: draw the world, the UI and the overlay.
  virtual void Render() {}
  /// After the end-of-frame destructions and scene switch.
  virtual void EndFrame() {}
  /// Asked after every system's `BeginFrame`: true while the system covers the game (a full-screen
  /// ad), which stops game time for the frame (see `Engine::Held`).
  virtual bool CoversGame() const { return false; }
  /// The game was held (true) or goes on again (false): sound pauses and resumes here.
  virtual void GameHeld(bool held) { (void)held; }
};

}  // namespace platform
