#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace rollway {

/// Keeps its object at `offset` from where the ball last had ground under it (the path recycler
/// rides on it). While the ball flies or falls with nothing below, the object stays put, so the
/// piece the ball last rolled on, where a continue puts it back, is never recycled under it.
class HoldBehindBall : public platform::Component {
 public:
  glm::vec3 offset{0, 5, -40};

  static void Describe(platform::ClassBuilder<HoldBehindBall>& c);

 protected:
  void OnFrame() override;
};

}  // namespace rollway
