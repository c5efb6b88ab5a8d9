/*
 * Draws the picture as a rounded rectangle when it is whole and has a corner radius, and as a
 * straight-edged fill otherwise.
 */
#include "platform/ui/Picture.h"

#include <algorithm>

#include "platform/ui/UiBatch.h"

namespace platform {

void Picture::Draw(UiBatch& batch, const UiPlacement& placement) const {
  glm::vec4 c = color;
  c.a *= placement.opacity;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (!(c.a > 0) || !(amount > 0)) return;  // also a NaN fill: nothing to draw
  const Rect rect = placement.Screen();
  // At a fill of 0.5 the radius is ignored, as `Filled` takes none.
  if (amount >= 1 && cornerRadius > 0) {
    const float scale = std::fmin(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    batch.RoundedRect(rect, cornerRadius * placement.pixelsPerUnit * scale, texture, c);
  } else {
    batch.Filled(rect, texture, c, amount, fillMethod);
  }
}

}  // namespace platform
