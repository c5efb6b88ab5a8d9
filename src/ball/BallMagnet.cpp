/*
 * Gives a diamond that enters the trigger a MoveToPlayer_Magnet, which does the flying; one that
 * already has it is skipped.
 */
#include "ball/BallMagnet.h"

#include "ball/MoveToPlayer_Magnet.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rollway {

void BallMagnet::OnTriggerBegin(platform::Collider& other) {
  platform::GameObject& object = other.Owner();
  if (!object.CompareTag("Dinamond") || object.Get<MoveToPlayer_Magnet>() != nullptr) return;
  object.Add<MoveToPlayer_Magnet>();
}

}  // namespace rollway
