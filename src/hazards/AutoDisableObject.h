#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// Retires its object a while after each time it is enabled: deactivates it (so a pool can hand it
/// out again) or destroys it.
class AutoDisableObject : public platform::Component {
 public:
  /// Destroy the object instead of deactivating it.
  bool destroy = false;
  /// Seconds of game time after each enable.
  float delay = 1;

  /// Retires the object now (called by name after `delay`).
  void Work();

  static void Describe(platform::ClassBuilder<AutoDisableObject>& c);

 protected:
  void OnEnable() override;
};

}  // namespace rollway
