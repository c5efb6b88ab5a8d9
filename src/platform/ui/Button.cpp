/*
 * Turns a click into a named call on another component, and paints the button from its state
 * flags. A click passes through a chain of checks: the action text is split, the operation is
 * looked up, a component is found and the argument is parsed. The first check that fails logs the
 * button's path and ends the click, so the operation is called only when all have passed. Drawing
 * changes no state; it reads the pressed and focus flags, which are cleared on disabling.
 */
#include "platform/ui/Button.h"

#include <fmt/format.h>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiBatch.h"

namespace platform {
namespace {

/// The component of the class the action names: on the target object if there is one, else the
/// first in the loaded scenes, as the console's `send` finds it.
Component* ActionComponent(Engine& engine, GameObject* target, std::string_view className) {
  if (target == nullptr) return engine.FindComponentByClass(className, Search::IncludeInactive);
  for (const auto& component : target->Components()) {
    if (component->Class().Name() == className) return component.get();
  }
  return nullptr;
}

}  // namespace

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // The animation runs before the action is checked, so a button with an empty or wrong action
  // still responds visibly.
  if (auto* animation = Owner().Get<UiAnimation>()) {
    for (const UiAnimation::Clip& clip : animation->clips) {
      if (clip.trigger == "click") {
        animation->Fire(clip.trigger);
        break;
      }
    }
  }
  if (action.empty()) return;
  const std::string where = Owner().Path();
  // The first dot splits the text: in "MenuManager.Play" it is at 11, giving an 11-character class
  // name and an operation starting at 12. ".Play" and "MenuManager." are refused because one side
  // would be empty.
  const std::size_t dot = action.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == action.size()) {
    Log::Error(fmt::format("button {}: action \"{}\" is not Class.Operation", where, action));
    return;
  }
  const std::string_view className = std::string_view(action).substr(0, dot);
  const std::string_view operationName = std::string_view(action).substr(dot + 1);
  const ClassInfo* info = ClassRegistry::FindByName(className);
  const OperationInfo* operation = info != nullptr ? info->FindOperation(operationName) : nullptr;
  if (operation == nullptr) {
    Log::Error(fmt::format("button {}: no operation {}", where, action));
    return;
  }
  Component* component = ActionComponent(GetEngine(), actionTarget.Get(), className);
  if (component == nullptr) {
    Log::Error(fmt::format("button {}: no {} {}", where, className,
                           actionTarget ? "on " + actionTarget->Path() : std::string("in the scene")));
    return;
  }
  if (!operation->argument) {
    // A leftover argument is refused, not ignored, so the operation does not run.
    if (!actionArgument.empty()) {
      Log::Error(fmt::format("button {}: {} takes no argument", where, action));
      return;
    }
    operation->call(*component, nullptr);
    return;
  }
  const std::optional<Value> argument = ParseValue(*operation->argument, actionArgument);
  if (!argument) {
    Log::Error(fmt::format("button {}: \"{}\" is not {} for {}", where, actionArgument,
                           platform::KindName(*operation->argument), action));
    return;
  }
  operation->call(*component, &*argument);
}

Label* Button::Caption() const {
  for (Transform* child : Owner().GetTransform().Children()) {
    if (Label* label = child->Owner().GetInChildren<Label>()) return label;
  }
  return nullptr;
}

void Button::OnDisable() {
  pressed_ = false;
  focused_ = false;
}

void Button::Draw(UiBatch& batch, const UiPlacement& placement) const {
  // The order sets the priority: disabled hides pressed, and pressed hides focused.
  glm::vec4 c = !interactable ? disabledColor
                : pressed_    ? pressedColor
                : focused_    ? focusedColor
                              : normalColor;
  c.a *= placement.opacity;
  Rect rect = placement.Screen();
  // Only the body shrinks while held: the rectangle that takes the pointer stays as laid out.
  if (pressed_ && interactable) {
    const glm::vec2 centre = rect.Center();
    rect = {centre.x - rect.width * pressedScale / 2, centre.y - rect.height * pressedScale / 2,
            rect.width * pressedScale, rect.height * pressedScale};
  }
  // The smaller scale sets the corner radius, and its absolute value keeps the radius from turning
  // negative when mirrored: scales of -2 and 0.5 turn 18 into 9 at one pixel per unit.
  const float scale = std::fmin(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
  const float radius = cornerRadius * placement.pixelsPerUnit * scale;
  if (focused_ && interactable) {
    const float ring = 4 * placement.pixelsPerUnit;
    glm::vec4 ringColor = focusRingColor;
    ringColor.a *= placement.opacity;
    // Submitted before the body and grown by the ring's width on each side; adding that width to
    // the radius keeps both outlines parallel.
    batch.RoundedRect({rect.x - ring, rect.y - ring, rect.width + 2 * ring, rect.height + 2 * ring},
                      radius + ring, nullptr, ringColor);
  }
  if (c.a > 0) batch.RoundedRect(rect, radius, texture, c);
}

}  // namespace platform
