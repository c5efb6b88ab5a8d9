#include "world/DestroyPath.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rollway {

void DestroyPath::OnTriggerBegin(platform::Collider& other) {
  platform::GameObject& object = other.Owner();
  if (!object.CompareTag("Path")) return;
  if (platform::Transform* piece = object.GetTransform().Parent()) {
    GetEngine().Destroy(piece->Owner());  // several colliders of one piece: asking twice is harmless
  }
}

}  // namespace rollway
