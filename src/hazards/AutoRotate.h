#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// Spins its object about its world Euler z angle at `speed` degrees per second (diamonds, bars).
class AutoRotate : public platform::Component {
 public:
  float speed = 100;

  static void Describe(platform::ClassBuilder<AutoRotate>& c);

 protected:
  void OnFrame() override;

 private:
  float alpha = 0;
};

}  // namespace rollway
