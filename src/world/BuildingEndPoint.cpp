/*
 * Moves a background building onward whenever an object tagged "Player" enters the trigger.
 */
#include "world/BuildingEndPoint.h"

#include "platform/physics/Collider.h"

namespace rollway {

void BuildingEndPoint::OnTriggerBegin(platform::Collider& other) {
  platform::GameObject& object = other.Owner();
  if (!object.CompareTag("Player") || !parentBulding) return;
  const glm::vec3 p = object.GetTransform().Position();
  // A ball at y -100 and z 500 puts the building at (0, -340, 710).
  parentBulding->GetTransform().SetPosition({0, p.y - 240, p.z + 210});
}

void BuildingEndPoint::Describe(platform::ClassBuilder<BuildingEndPoint>& c) {
  c.Field("parentBulding", &BuildingEndPoint::parentBulding);
}

}  // namespace rollway
