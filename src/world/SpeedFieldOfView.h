#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// The game camera's field of view widens a little as the ball goes faster, so speed is felt at
/// the edges of the screen: from its view at rest (the camera's own, taken before the first frame)
/// to `widening` degrees wider between `fromSpeed` and `toSpeed`, easing toward that at `response`
/// per second rather than jumping with every bump. Only while a run is played; otherwise it eases
/// back to rest.
class SpeedFieldOfView : public platform::Component {
 public:
  float widening = 8;
  float fromSpeed = 8;
  float toSpeed = 22;
  float response = 3;

  /// The field of view at rest, in degrees.
  float RestFieldOfView() const { return rest; }
  /// What it eases toward for a ball at `speed` while a run is played.
  float TargetFor(float speed) const;

  static void Describe(platform::ClassBuilder<SpeedFieldOfView>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float rest = 60;
};

}  // namespace rollway
