#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace platform {

class Label;

/// A control the player presses: a rounded rectangle in the colour of its state (normal, pressed
/// while a pointer holds it, focused by the keyboard or gamepad, disabled), with an optional
/// picture, captioned by the first `Label` among its children.
///
/// Its click is data, not code: `action` names a registered operation as `Class.Operation`
/// (`MenuManager.Play`), looked up in the class registry at each click and called on the component
/// of that class on `actionTarget`, or, with no target, on the first such component in the loaded
/// scenes. A wrong name is an error line in the log and nothing else. A click is a press and a
/// release on the same button (the top-most control under the pointer both times), or Enter /
/// gamepad A while it has the focus.
class Button : public Widget {
 public:
  Button() : Widget(Role::Button) { blocksPointer = true; }

  /// Off: drawn in `disabledColor`, and presses do nothing (they still stop at it).
  bool interactable = true;
  glm::vec4 normalColor{0.2f, 0.55f, 0.95f, 1};
  glm::vec4 pressedColor{0.13f, 0.4f, 0.75f, 1};
  glm::vec4 focusedColor{0.35f, 0.7f, 1, 1};
  glm::vec4 disabledColor{0.45f, 0.45f, 0.5f, 0.8f};
  /// The ring drawn round the button while it has the focus.
  glm::vec4 focusRingColor{1, 1, 1, 0.9f};
  float cornerRadius = 18;
  /// Over the whole button, tinted by the state's colour.
  TextureRef texture;
  /// How much smaller it is drawn while held.
  float pressedScale = 0.95f;

  std::string action;
  Ref<GameObject> actionTarget;
  /// The argument of a one-argument operation, written as the console writes values.
  std::string actionArgument;

  /// What a completed press does: nothing unless interactable and active; then the action, and the
  /// "click" clip of a `UiAnimation` on the same object.
  void Click();
  /// The caption: the first `Label` on its children, depth first; null if none is active.
  Label* Caption() const;
  bool Pressed() const { return pressed_; }
  bool Focused() const { return focused_; }

  const char* KindName() const override { return "button"; }
  void Draw(UiBatch& batch, const UiPlacement& placement) const override;

  static void Describe(ClassBuilder<Button>& c) {
    DescribeLayout(c);
    c.Operation("Click", &Button::Click)
        .Field("interactable", &Button::interactable)
        .Field("action", &Button::action)
        .Field("actionTarget", &Button::actionTarget)
        .Field("actionArgument", &Button::actionArgument);
  }

 protected:
  void OnDisable() override;

 private:
  friend class UiSystem;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace platform
