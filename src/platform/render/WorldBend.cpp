#include "platform/render/WorldBend.h"

#include <algorithm>

#include "platform/render/WorldBender.h"

namespace platform {

WorldBend WorldBend::Of(const WorldBender* bender) {
  if (bender == nullptr) return {};
  return {glm::vec2(bender->XBend(), bender->YBend()) * WorldBender::kScale};
}

Bounds WorldBend::Apply(const Bounds& relative) const {
  const float z0 = relative.min.z;
  const float z1 = relative.max.z;
  const float least = z0 <= 0 && z1 >= 0 ? 0 : std::min(z0 * z0, z1 * z1);
  const float most = std::max(z0 * z0, z1 * z1);
  Bounds bent = relative;
  for (int axis = 0; axis < 2; ++axis) {
    // −k·z² over the box's z range spans from −k·least to −k·most (the order depends on k's sign).
    const float a = -k[axis] * least;
    const float b = -k[axis] * most;
    bent.min[axis] += std::min(a, b);
    bent.max[axis] += std::max(a, b);
  }
  return bent;
}

}  // namespace platform
