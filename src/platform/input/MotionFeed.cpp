#include "platform/input/MotionFeed.h"

#include "platform/input/Input.h"

namespace platform {

MotionFeed::Orientation MotionFeed::FromScreenAngle(int degrees) {
  const int quarter = (((degrees % 360) + 360 + 45) % 360) / 90;
  switch (quarter) {
    case 1:
      return Orientation::Landscape;
    case 2:
      return Orientation::PortraitFlipped;
    case 3:
      return Orientation::LandscapeFlipped;
    default:
      return Orientation::Portrait;
  }
}

void MotionFeed::Feed(const glm::vec3& portraitSample, Orientation orientation) {
  // Held within what any sensor reports, a component that is not a number reading 0.
  reading_ = Input::Bounded(SdlAccelerometer::ToReading(portraitSample, orientation));
}

std::optional<glm::vec3> MotionFeed::Poll(float seconds) {
  (void)seconds;
  return reading_;
}

}  // namespace platform
