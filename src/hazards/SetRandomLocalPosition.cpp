/*
 * Draws one listed position and copies its enabled axes into the local position, keeping the
 * current value on the others. The list is read once, in OnCreate, so it must be filled before
 * that.
 */
#include "hazards/SetRandomLocalPosition.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace rollway {

void SetRandomLocalPosition::OnCreate() {
  if (localPositions.empty()) return;
  // Relies on the integer range leaving out its upper bound: three entries give 0, 1 or 2.
  const int index = platform::Random::Range(0, static_cast<int>(localPositions.size()));
  const glm::vec3& p = localPositions[static_cast<std::size_t>(index)];
  const glm::vec3 current = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({X ? p.x : current.x, Y ? p.y : current.y, Z ? p.z : current.z});
}

void SetRandomLocalPosition::Describe(platform::ClassBuilder<SetRandomLocalPosition>& c) {
  c.Field("X", &SetRandomLocalPosition::X)
      .Field("Y", &SetRandomLocalPosition::Y)
      .Field("Z", &SetRandomLocalPosition::Z);
}

}  // namespace rollway
