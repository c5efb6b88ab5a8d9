#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace rollway {

/// On a trigger inside a background building: when the ball passes it, the building jumps 240
/// below and 210 ahead of the ball (at x 0), so the two buildings leapfrog for the whole run.
class BuildingEndPoint : public platform::Component {
 public:
  platform::Ref<platform::GameObject> parentBulding;

  static void Describe(platform::ClassBuilder<BuildingEndPoint>& c);

 protected:
  void OnTriggerBegin(platform::Collider& other) override;
};

}  // namespace rollway
