/*
 * Turns one call into an object with a configured control on it. Each Add method creates the
 * object through `Object`, adds the component, sets its layout and look, then returns a reference
 * for further changes. `AddButton` also takes its state colours from `Colour` and may hang a
 * caption object under the button.
 */
#include "platform/ui/UiBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"

namespace platform {

GameObject& UiBuilder::Object(GameObject& parent, std::string name) {
  // Parenting goes through the transform, so the new object joins the tree under `parent` from its
  // creation.
  return engine_.CreateObject(std::move(name), &parent.GetTransform());
}

Panel& UiBuilder::AddPanel(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color) {
  auto& panel = Object(parent, std::move(name)).Add<Panel>();
  panel.Place(anchor, position, size);
  panel.color = color;
  return panel;
}

Panel& UiBuilder::AddScreen(GameObject& parent, std::string name, glm::vec4 color) {
  auto& panel = Object(parent, std::move(name)).Add<Panel>();
  panel.Stretch();
  panel.color = color;
  // A panel starts with a radius of 16, which would leave the parent's corners uncovered.
  panel.cornerRadius = 0;
  return panel;
}

Label& UiBuilder::AddLabel(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, float fontSize, std::string_view text, TextAnchor alignment) {
  auto& label = Object(parent, std::move(name)).Add<Label>();
  label.Place(anchor, position, size);
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.shadow = true;
  label.SetText(text);
  return label;
}

Picture& UiBuilder::AddPicture(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, glm::vec4 color, const TextureRef& texture) {
  auto& picture = Object(parent, std::move(name)).Add<Picture>();
  picture.Place(anchor, position, size);
  picture.color = color;
  picture.texture = texture;
  return picture;
}

Button& UiBuilder::AddButton(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, glm::vec4 color, std::string_view caption, float fontSize,
                             std::string action, std::string argument) {
  auto& button = Object(parent, std::move(name)).Add<Button>();
  button.Place(anchor, position, size);
  // Sets all four state colours, so a caller wanting a different one must assign it after this
  // returns.
  Colour(button, color);
  button.action = std::move(action);
  button.actionArgument = std::move(argument);
  if (!caption.empty()) {
    // The caption's parent is the button's own object, so it stretches over the button; its
    // alignment stays at the label's default, the middle.
    auto& label = Object(button.Owner(), "Label").Add<Label>();
    label.Stretch();
    label.fontSize = fontSize;
    label.shadow = true;
    label.SetText(caption);
  }
  return button;
}

void UiBuilder::Colour(Button& button, glm::vec4 color) {
  const glm::vec3 rgb(color);
  button.normalColor = color;
  // Only the normal colour keeps the given alpha; the other states are opaque, even for a
  // translucent button.
  button.pressedColor = glm::vec4(rgb * 0.72f, 1);
  // A little lighter: the focus ring says which button has the focus, and the caption stays as
  // legible as on the button at rest.
  button.focusedColor = glm::vec4(glm::mix(rgb, glm::vec3(1), 0.12f), 1);
  // Half way to the grey of its own lightness, and darker: plainly off, yet still this button and
  // not another one of grey.
  const glm::vec3 grey(glm::dot(rgb, glm::vec3(0.2126f, 0.7152f, 0.0722f)));
  // Pure red (1, 0, 0) has grey 0.2126, so it mixes to about (0.57, 0.12, 0.12) and darkens to
  // about (0.45, 0.09, 0.09).
  button.disabledColor = glm::vec4(glm::mix(rgb, grey, 0.55f) * 0.8f, 1);
}

}  // namespace platform
