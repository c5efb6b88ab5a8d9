#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace rollway {

/// A power-up box on the path. It breaks at its first trigger contact with anything (its burst,
/// its sound, then it is gone); when the ball broke it, it grants the ball one power-up drawn at
/// random, which runs as if fired from the HUD.
class RandomBoxItem : public platform::Component {
 public:
  /// What a box draws: each power-up's row says its value (`PowerUp::boxItem`).
  enum class ITEM : std::int32_t { MAGNET = 0, X2 = 1, SHIELD = 2 };

  /// Copied where the box breaks; may be empty.
  platform::TemplateRef destroyFX;
  platform::AudioClipRef soundCollect;

  static void Describe(platform::ClassBuilder<RandomBoxItem>& c);

 protected:
  void OnTriggerBegin(platform::Collider& other) override;

 private:
  /// Fires the drawn power-up on the ball.
  void Grant(ITEM item);

  bool broken = false;
};

}  // namespace rollway
