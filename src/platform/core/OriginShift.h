#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace platform {

class Engine;
class GameObject;

/// Something that keeps world positions of its own, outside the transforms (a trail's past points, the
/// place a glide started from, where a ball last had ground): a component or a system that implements
/// it is told when the world is moved back toward the origin, and moves what it keeps along.
class OriginShiftListener {
 public:
  /// Before anything moves. A system that mirrors the world (physics) brings its mirror up to date here,
  /// so that what moves after is the shift alone.
  virtual void BeforeOriginShift() {}
  /// Everything in the active scene has moved by `-offset`: move the kept positions by `-offset` too.
  virtual void OnOriginShift(const glm::vec3& offset) = 0;

 protected:
  ~OriginShiftListener() = default;
};

/// Moves the whole world of the active scene by `-offset` at once, so that what the game plays near
/// stays near the origin, where floats are finest and the physics' tolerances (which grow with the
/// coordinates) are smallest.
///
/// Nothing is seen or felt to move: every root of the active scene moves (for a root named among
/// `frames`, an object that stays where it is and only holds others, its children move instead, so that
/// their local positions do not grow); what is drawn blended between two physics steps has both step
/// poses moved with it; and every system and component of the active scene that is an
/// `OriginShiftListener` moves what it keeps (the physics world moves its bodies, static surfaces and
/// triggers with every velocity and contact kept, so a kinematic body takes no velocity from it and no
/// contact begins again). Objects kept across loads stay where they are.
class OriginShift {
 public:
  OriginShift() = delete;

  /// Shifts at once. Refused (false, and an error line) inside a physics step, whose moves are being
  /// recorded as motion to draw: shift from a frame hook or between frames.
  static bool Apply(Engine& engine, const glm::vec3& offset, const std::vector<GameObject*>& frames = {});
};

}  // namespace platform
