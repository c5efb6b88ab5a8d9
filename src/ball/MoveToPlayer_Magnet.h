#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// Added to a diamond the magnet has caught: every frame the diamond flies towards the ball at
/// `kSpeed` units per second, landing on it exactly rather than overshooting. It never stops by
/// itself (also after the magnet ends): the ball collects the diamond when it arrives.
class MoveToPlayer_Magnet : public platform::Component {
 public:
  static constexpr float kSpeed = 30;

 protected:
  void OnFrame() override;
};

}  // namespace rollway
