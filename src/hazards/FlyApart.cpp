/*
 * Plays a burst from the child offsets and scales recorded once in OnCreate, which has to run
 * before Place can move anything. OnEnable rewinds the age and places the pieces at once, so a
 * reused object does not show its last pose.
 */
#include "hazards/FlyApart.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace rollway {

void FlyApart::OnCreate() {
  for (platform::Transform* child : GetTransform().Children()) {
    directions.push_back(child->LocalPosition());
    scales.push_back(child->LocalScale());
  }
}

void FlyApart::OnEnable() {
  age = 0;
  Place();
}

void FlyApart::OnFrame() {
  age += GetEngine().Time().DeltaTime();
  Place();
}

void FlyApart::Place() {
  // A lifetime of zero or less counts as finished and avoids the division. Halfway through, t is
  // 0.5, so out is 0.75 × spread.
  const float t = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
  // Fast at first, easing out; the pieces shrink away as they slow.
  const float out = spread * (1 - (1 - t) * (1 - t));
  const auto& children = GetTransform().Children();
  for (std::size_t i = 0; i < children.size() && i < directions.size(); ++i) {
    children[i]->SetLocalPosition(directions[i] * out);
    children[i]->SetLocalScale(scales[i] * (1 - t));
  }
}

void FlyApart::Describe(platform::ClassBuilder<FlyApart>& c) {
  c.Field("spread", &FlyApart::spread).Field("lifetime", &FlyApart::lifetime);
}

}  // namespace rollway
