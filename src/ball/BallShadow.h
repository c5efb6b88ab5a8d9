#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace rollway {

class BallController;

/// A soft round shadow on the floor under the ball, so its height over the floor reads at a glance:
/// it shrinks and fades as the ball rises, and goes when no floor is within `reach`. Its object is
/// a flat quad of its own (not a child of the rolling ball).
class BallShadow : public platform::Component {
 public:
  platform::Ref<platform::GameObject> ball;
  float size = 1.4f;
  float reach = 12;
  float opacity = 0.5f;

  static void Describe(platform::ClassBuilder<BallShadow>& c);

 protected:
  void OnFrame() override;

 private:
  platform::Ref<platform::MeshRenderer> renderer;
  platform::MaterialRef material;
  platform::Ref<BallController> controller;
  platform::Ref<platform::GameObject> controllerOf;  // the ball the controller was found on
  glm::quat laid{0, 0, 0, 0};                        // the rotation last written; no rotation is all zeros
};

}  // namespace rollway
