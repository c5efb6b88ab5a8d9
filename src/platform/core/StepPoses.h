#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace platform {

class Transform;

/// What is drawn of the objects that move in physics steps: the blend of their last two step
/// poses by the part of a step the clock has run past the last one, so that motion on screen is
/// even at any frame rate although physics runs at a fixed 50 steps a second. Game logic never sees
/// it: transforms keep the physics poses.
///
/// A transform counts as moved by physics when its pose is set during a step (by a body, an
/// `OnPhysicsStep` hook or a routine waiting for the step); its children are drawn with it. One
/// moved outside the steps (a teleport such as a respawn, or motion in `OnFrame`) is drawn where it
/// is, and its next step starts from there: a jump is never smeared.
class StepPoses {
 public:
  /// Before the frame's physics steps: what moved since the last step starts afresh from where it is.
  void BeforeSteps();
  /// Around each physics step: records the transforms it moves.
  void BeginStep();
  /// Their poses become their newest.
  void EndStep();
  /// The share of a step (0 to 1) the clock has run past the last step.
  void SetBlend(float blend) { blend_ = blend; }
  float Blend() const { return blend_; }
  /// Forgets a transform that is going away.
  void Forget(const Transform& transform) { entries_.erase(&transform); }
  /// Around `move`, which moves transforms by `-offset` (the world brought back toward the origin):
  /// the step poses of what it moved move with it, and what was drawn blended is still drawn blended.
  void Shift(const glm::vec3& offset, const std::function<void()>& move);

  /// The world matrix to draw `transform` with.
  glm::mat4 LocalToWorld(const Transform& transform) const;
  /// The world position and rotation to draw it at.
  glm::vec3 Position(const Transform& transform) const;
  glm::quat Rotation(const Transform& transform) const;

 private:
  struct Entry {
    std::uint64_t version = 0;
    glm::vec3 previousPosition{0, 0, 0};
    glm::vec3 currentPosition{0, 0, 0};
    glm::quat previousRotation{1, 0, 0, 0};
    glm::quat currentRotation{1, 0, 0, 0};
    /// Moved in the last step: drawn blended.
    bool moving = false;
  };
  /// The world-space change from the nearest tracked transform's step pose to its drawn pose, for
  /// `transform` and what hangs below it; null when it is drawn where it is.
  const Entry* Blending(const Transform& transform, const Transform*& tracked) const;
  glm::mat4 Correction(const Entry& entry) const;

  std::unordered_map<const Transform*, Entry> entries_;
  std::vector<Transform*> moved_;
  float blend_ = 0;
};

}  // namespace platform
