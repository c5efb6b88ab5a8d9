#include "ball/BallShadow.h"

#include <algorithm>

#include "ball/BallController.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace rollway {

void BallShadow::OnFrame() {
  if (!renderer) renderer = Owner().Get<platform::MeshRenderer>();
  auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
  if (renderer == nullptr) return;
  platform::RaycastHit hit;
  bool ground = false;
  if (ball && ball->ActiveInHierarchy()) {
    // The ball's own fall check has usually just found the floor close below: no second ray then.
    // Its controller is looked up again only when the ball is another one or the controller went.
    if (controllerOf.Get() != ball.Get() || !controller) {
      controller = ball->Get<BallController>();
      controllerOf = ball;
    }
    if (controller && controller->GroundBelow()) {
      hit = *controller->GroundBelow();
      ground = true;
    } else if (physics != nullptr) {
      ground = physics->Raycast(ball->GetTransform().Position(), {0, -1, 0}, reach, &hit, ball.Get());
    }
  }
  renderer->SetEnabled(ground);
  if (!ground) return;
  const float height = std::max(hit.distance - 0.5f, 0.0f);
  const float fade = 1 - height / reach;
  // Lies on the floor (a quad faces −z; tipped over it faces up), a hair above it against flicker.
  platform::Transform& transform = GetTransform();
  transform.SetPosition(hit.point + hit.normal * 0.03f);
  // Lying flat and at one size while the ball rolls along a floor: written again only when that
  // changes (or something else turned it).
  static const glm::quat flat = platform::EulerToQuaternion({90, 0, 0});
  if (transform.Rotation() != laid) {
    transform.SetRotation(flat);
    laid = transform.Rotation();
  }
  const float scale = size * (0.5f + 0.5f * fade);
  if (const glm::vec3 scaled(scale, scale, 1); transform.LocalScale() != scaled)
    transform.SetLocalScale(scaled);
  if (!material) material = renderer->GetMaterial();
  material->color.a = opacity * fade;
}

void BallShadow::Describe(platform::ClassBuilder<BallShadow>& c) {
  c.Field("ball", &BallShadow::ball)
      .Field("size", &BallShadow::size)
      .Field("reach", &BallShadow::reach)
      .Field("opacity", &BallShadow::opacity);
}

}  // namespace rollway
