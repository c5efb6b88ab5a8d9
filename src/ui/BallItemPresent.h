#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace rollway {

/// One ball of the shop's carousel: it swells while it is the centred one and shrinks back when it
/// leaves the centre, and follows the store for whether it is bought and whether it is the picked
/// ball.
class BallItemPresent : public platform::Component {
 public:
  /// The skin's index on the player ball, and the suffix of its unlock key.
  std::int32_t ID = 0;
  std::int32_t price = 100;
  /// Uniform scale reached while centred.
  float scaleCenter = 2;
  /// Scale change per second.
  float scaleSpeed = 3;
  /// True once owned; a scene sets it for a ball owned from the start.
  bool isUnlocked = false;
  /// True while this ball is the picked one; refreshed every frame.
  bool isPicked = false;

  float Scale() const { return scale; }

  static void Describe(platform::ClassBuilder<BallItemPresent>& c);

 protected:
  void OnFrame() override;

 private:
  float scale = 0;
};

}  // namespace rollway
