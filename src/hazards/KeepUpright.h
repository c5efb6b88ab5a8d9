#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// Holds its object's world rotation at the identity, so a marker on the rolling ball (the magnet
/// ring, the x2 badge) stays level instead of tumbling with it.
class KeepUpright : public platform::Component {
 protected:
  void OnFrame() override;
};

}  // namespace rollway
