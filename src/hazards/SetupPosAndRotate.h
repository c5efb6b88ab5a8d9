#pragma once

#include "platform/core/Component.h"

namespace rollway {

/// Places a scenery object at a random local x (the game's `moveXMin`..`moveXMax`) and, with the
/// chance the current wave's `rateRotate` gives, swings its yaw between −`maxAngle` and +`maxAngle`
/// for the rest of its life. Objects that do not swing drop this component before their first frame.
class SetupPosAndRotate : public platform::Component {
 public:
  bool setLocalPosX = true;
  /// The object may swing; whether it does is drawn before its first frame.
  bool checkRotate = false;
  /// Swing speed, degrees per second.
  float speed = 35;
  /// Swing amplitude in degrees.
  float maxAngle = 20;

  bool Swings() const { return allowRotatePingPong; }
  /// The swing's angle about the local y axis, in degrees, at game time `gameTime`.
  float AngleAt(double gameTime) const;

  static void Describe(platform::ClassBuilder<SetupPosAndRotate>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  bool allowRotatePingPong = false;
};

}  // namespace rollway
