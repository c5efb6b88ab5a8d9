/*
 * Draws the panel as one rounded rectangle, its radius turned from canvas units into scaled screen
 * pixels, unless its combined alpha is zero.
 */
#include "platform/ui/Panel.h"

#include "platform/ui/UiBatch.h"

namespace platform {

void Panel::Draw(UiBatch& batch, const UiPlacement& placement) const {
  glm::vec4 c = color;
  c.a *= placement.opacity;
  if (c.a <= 0) return;
  const float scale = std::fmin(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
  batch.RoundedRect(placement.Screen(), cornerRadius * placement.pixelsPerUnit * scale, texture, c);
}

}  // namespace platform
