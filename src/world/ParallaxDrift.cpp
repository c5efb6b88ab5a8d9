/*
 * Moves scenery by a share of the viewer's travel since the last frame and wraps it through a
 * window `span` long that moves with the viewer. A wrap restarts the rise, which lowers only the
 * drawn height.
 */
#include "world/ParallaxDrift.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace rollway {

void ParallaxDrift::OnStart() {
  if (viewer) lastViewer_ = viewer->GetTransform().Position();
  height_ = GetTransform().Position().y;
}

void ParallaxDrift::OnFrame() {
  if (!viewer) return;
  const glm::vec3 at = viewer->GetTransform().Position();
  const glm::vec3 moved = at - lastViewer_;
  lastViewer_ = at;
  platform::Transform& transform = GetTransform();
  glm::vec3 position = transform.Position();
  position.x += moved.x;
  position.z += moved.z * follow;
  // Kept apart from the transform's y, which includes the sink; reading that back would add the
  // sink again on the next frame.
  height_ += moved.y;
  const bool passed = position.z < at.z - behind;
  // With the viewer at z 100 and the defaults, the window is 70 to 490: a piece at 69 wraps to
  // 489, inside it, so it doesn't bounce back.
  const bool leftBehind = position.z > at.z - behind + span;
  if (passed || leftBehind) {
    position.z += passed ? span : -span;
    risen_ = 0;
  }
  risen_ = std::min(1.0f, risen_ + GetEngine().Time().DeltaTime() / std::max(riseSeconds, 1e-3f));
  const float rise = risen_ * risen_ * (3 - 2 * risen_);
  position.y = height_ - (1 - rise) * sink;
  transform.SetPosition(position);
}

void ParallaxDrift::OnOriginShift(const glm::vec3& offset) {
  // Otherwise the next frame would take the shift for the viewer's own travel.
  lastViewer_ -= offset;
  height_ -= offset.y;
}

void ParallaxDrift::Describe(platform::ClassBuilder<ParallaxDrift>& c) {
  c.Field("viewer", &ParallaxDrift::viewer)
      .Field("follow", &ParallaxDrift::follow)
      .Range(0, 1)
      .Field("behind", &ParallaxDrift::behind)
      .Field("span", &ParallaxDrift::span)
      .Field("sink", &ParallaxDrift::sink)
      .Field("riseSeconds", &ParallaxDrift::riseSeconds)
      .ReadOnlyField("risen", platform::ValueKind::Float,
                     [](const ParallaxDrift& d) -> platform::Value { return d.Risen(); });
}

}  // namespace rollway
