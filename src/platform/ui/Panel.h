#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace platform {

/// A filled rectangle with rounded corners, optionally showing a picture, that holds other
/// controls: a menu, a dialog, the heads-up display. While shown it blocks pointer presses on
/// whatever lies under its rectangle, even where it is transparent, so a dialog over the HUD keeps
/// the HUD's buttons from being pressed through it.
///
/// The top panel (the last-drawn shown panel with an interactable button of its own, or a back
/// button) takes the keyboard and the gamepad: see `UiSystem`.
class Panel : public Widget {
 public:
  Panel() : Widget(Role::Panel) { blocksPointer = true; }

  /// Linear RGBA; alpha 0 draws nothing but still blocks.
  glm::vec4 color{0.1f, 0.12f, 0.2f, 0.85f};
  /// In canvas units; clamped to half the shorter side.
  float cornerRadius = 16;
  /// Stretched over the panel, tinted by `color`.
  TextureRef texture;
  /// Whether arrows / d-pad move a focus between its buttons and Enter / A presses them. Off where
  /// the arrows mean something else (the steering keys on a heads-up display).
  bool keyboardNavigation = true;
  /// Clicked by Escape / gamepad B while this is the top panel.
  Ref<Button> backButton;

  const char* KindName() const override { return "panel"; }
  void Draw(UiBatch& batch, const UiPlacement& placement) const override;

  static void Describe(ClassBuilder<Panel>& c) {
    DescribeLayout(c);
    c.Field("cornerRadius", &Panel::cornerRadius)
        .Field("keyboardNavigation", &Panel::keyboardNavigation)
        .Field("blocksPointer", static_cast<bool Panel::*>(&Widget::blocksPointer))
        .Field("backButton", &Panel::backButton);
  }
};

}  // namespace platform
