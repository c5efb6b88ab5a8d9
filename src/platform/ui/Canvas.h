#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform {

/// The root of a retained UI: the controls on the objects under it are laid out on a reference
/// canvas (1280 × 720 by default) scaled to the screen, and drawn after the world.
///
/// The canvas always covers the whole screen; only its scale is chosen: by the screen's width, by
/// its height, the smaller of the two (`Fit`: the whole reference area is visible, and the screen's
/// longer side gets more room) or the larger (`Expand`). So on a 1080 × 2340 portrait phone a
/// `Fit` canvas is 1280 units wide and about 2773 tall, and a control anchored to the bottom edge
/// sits at the bottom of the phone's screen. A canvas may take another reference while the screen
/// is taller than wide (`portraitReferenceResolution`): with 720 × 1280 that phone's canvas is 720
/// units wide and 1560 tall, and text is as large as on the phone held sideways.
class Canvas : public Component {
 public:
  enum class ScaleBy { Width, Height, Fit, Expand };

  glm::vec2 referenceResolution{1280, 720};
  /// The reference while the screen is taller than wide; (0, 0) keeps `referenceResolution`.
  glm::vec2 portraitReferenceResolution{0, 0};
  ScaleBy scaleBy = ScaleBy::Fit;
  /// Canvases with a higher order are drawn later (on top) and take pointer presses first.
  int sortOrder = 0;

  /// Screen pixels per canvas unit on a screen of this size.
  float ScaleFor(glm::ivec2 screen) const;
  /// The canvas's size in its own units on a screen of this size.
  glm::vec2 SizeFor(glm::ivec2 screen) const;

  static void Describe(ClassBuilder<Canvas>& c) {
    c.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("portraitReferenceResolution", &Canvas::portraitReferenceResolution)
        .Field("scaleBy", &Canvas::scaleBy)
        .Field("sortOrder", &Canvas::sortOrder);
  }

 protected:
  void OnEnable() override;
};

}  // namespace platform
