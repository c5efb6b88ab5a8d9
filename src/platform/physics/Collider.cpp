/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * removes it. `AttachedBody` finds its body by walking up the parents.
 */
#include "platform/physics/Collider.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

RigidBody* Collider::AttachedBody() const {
  for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
    for (const auto& component : at->Owner().Components()) {
      auto* body = dynamic_cast<RigidBody*>(component.get());
      // A disabled body does not end the search, so an enabled one further up can still be found.
      if (body != nullptr && body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

void Collider::OnEnable() {
  if (world_ == nullptr) world_ = GetEngine().GetSystem<PhysicsWorld>();
  if (world_ == nullptr) {
    Log::Error(
        fmt::format("{} on \"{}\" has no physics world to enter: add a PhysicsWorld to the engine first",
                    Class().Name(), Owner().Path()));
    return;
  }
  world_->AddCollider(*this);
}

void Collider::OnDisable() {
  // The pointer is null if no world was found, or once the world is destroyed.
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

}  // namespace platform
