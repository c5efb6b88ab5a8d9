#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace rollway {

/// A pair of boxes that slide to their targets (local positions in each box's parent) once the ball
/// comes near the trap, then stay there; the trap removes itself when they arrive.
class DepartBoxTrap : public platform::Component {
 public:
  platform::Ref<platform::GameObject> boxLeft;
  platform::Ref<platform::GameObject> boxRight;
  glm::vec3 localLeftPos{-0.425f, 0, 0};
  glm::vec3 localRightPos{0.425f, 0, 0};
  /// Progress per second: 4 parts the boxes in a quarter of a second.
  float moveSpeed = 4;

  bool IsWorking() const { return isWorking; }
  /// How far the boxes have come from where they started to their targets, 0 to 1.
  float Progress() const { return percent; }
  static constexpr float kDetectPlayerDistance = 6.5f;

  static void Describe(platform::ClassBuilder<DepartBoxTrap>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float detectPlayerDistance = kDetectPlayerDistance;
  glm::vec3 oriLeftBoxPos{0};
  glm::vec3 oriRightBoxPos{0};
  bool isWorking = false;
  float percent = 0;
};

}  // namespace rollway
