#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// On a trigger behind the ball: destroys every path piece whose "Path" collider enters it (the
/// parent of that collider's object is the whole piece), which makes room for new pieces.
class DestroyPath : public platform::Component {
 protected:
  void OnTriggerBegin(platform::Collider& other) override;
};

}  // namespace rollway
