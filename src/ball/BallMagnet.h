#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// On the ball's magnet marker, which carries a trigger volume: every diamond that enters it is
/// caught and flies to the ball from then on. The marker is active only while the magnet runs.
class BallMagnet : public platform::Component {
 protected:
  void OnTriggerBegin(platform::Collider& other) override;
};

}  // namespace rollway
