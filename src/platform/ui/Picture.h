#pragma once

#include <glm/vec4.hpp>

#include "platform/render/Texture.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Widget.h"

namespace platform {

/// An image control: a texture (or a plain colour) over its rectangle, cut to a fill amount, as
/// cool-down dials (`Radial360`) and progress bars (`Horizontal`) need. It lets pointer presses
/// through unless `blocksPointer` is set.
class Picture : public Widget {
 public:
  /// The tint; alone when there is no texture.
  glm::vec4 color{1, 1, 1, 1};
  TextureRef texture;
  /// The share shown, 0 to 1 (clamped when drawn).
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Rounded corners in canvas units, for a whole (fill 1) picture.
  float cornerRadius = 0;

  const char* KindName() const override { return "image"; }
  void Draw(UiBatch& batch, const UiPlacement& placement) const override;

  static void Describe(ClassBuilder<Picture>& c) {
    DescribeLayout(c);
    c.Field("fillAmount", &Picture::fillAmount).Field("fillMethod", &Picture::fillMethod);
  }
};

}  // namespace platform
