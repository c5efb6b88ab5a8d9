#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace rollway {

/// A jolt of the picture, on the game camera: for a moment the world's picture moves a few pixels
/// about (the camera's `screenOffset`), dying away, and then sits exactly where it was. The camera's
/// transform is never touched, so where it stands, what it sees for the game (`CameraSight`) and
/// the physics are the same with or without a shake.
///
/// The motion is a sum of sines of game time: a pause holds it, and the same shakes at the same
/// frames move the picture the same way on every run.
class CameraShake : public platform::Component {
 public:
  /// Shakes by up to `pixels` for `seconds`, dying away. A weaker shake than the one still running
  /// changes nothing; a stronger one takes over.
  void Shake(float pixels, float seconds);

  /// The picture's offset now, in pixels right and down.
  glm::vec2 Offset() const { return offset; }
  /// Seconds until the picture is still again.
  float TimeLeft() const { return left; }

  static void Describe(platform::ClassBuilder<CameraShake>& c);

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  /// How strong the running shake is now, in pixels.
  float StrengthNow() const;
  void Apply(const glm::vec2& screenOffset);

  float strength = 0;
  float duration = 0;
  float left = 0;
  float elapsed = 0;
  glm::vec2 offset{0, 0};
};

}  // namespace rollway
