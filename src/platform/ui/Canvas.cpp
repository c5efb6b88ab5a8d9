/*
 * Works out how many screen pixels a canvas unit covers and how many units the screen spans, and
 * registers a canvas with the UI system once it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

float Canvas::ScaleFor(glm::ivec2 screen) const {
  const bool portrait =
      screen.y > screen.x && portraitReferenceResolution.x > 0 && portraitReferenceResolution.y > 0;
  // Each side is raised to at least 1, so a zero or negative reference cannot divide by zero.
  const glm::vec2 reference =
      glm::max(portrait ? portraitReferenceResolution : referenceResolution, glm::vec2(1, 1));
  const float byWidth = static_cast<float>(screen.x) / reference.x;
  const float byHeight = static_cast<float>(screen.y) / reference.y;
  float scale = 1;
  switch (scaleBy) {
    case ScaleBy::Width:
      scale = byWidth;
      break;
    case ScaleBy::Height:
      scale = byHeight;
      break;
    case ScaleBy::Fit:
      scale = std::min(byWidth, byHeight);
      break;
    // A 1080 × 2340 screen with a 1280 × 720 reference gives max(0.84, 3.25) = 3.25.
    case ScaleBy::Expand:
      scale = std::max(byWidth, byHeight);
      break;
  }
  // A zero-sized screen (a minimised window) would divide by zero below.
  return std::max(scale, 1e-4f);
}

glm::vec2 Canvas::SizeFor(glm::ivec2 screen) const { return glm::vec2(screen) / ScaleFor(screen); }

void Canvas::OnEnable() {
  if (auto* ui = GetEngine().GetSystem<UiSystem>()) ui->AddCanvas(*this);
}

}  // namespace platform
