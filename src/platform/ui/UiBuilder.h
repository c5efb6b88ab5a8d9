#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/ui/TextStyle.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Label;
class Panel;
class Picture;

/// Builds a tree of retained controls in code, one control on an object of its own under its
/// parent, so that every control is reached by its path (`Canvas/Menu/PlayButton/Label`). Each
/// `Add…` hangs the control from one point of its parent (`Widget::Place`: anchors and pivot at
/// `anchor`, moved by `position`, `size` large) and answers it for the caller to adjust further.
///
/// Labels it makes cast their shadow, so text reads over any background; a button's pressed,
/// focused and disabled colours follow from its normal one (`Colour`).
class UiBuilder {
 public:
  explicit UiBuilder(Engine& engine) : engine_(engine) {}

  Engine& GetEngine() const { return engine_; }

  /// An empty object under `parent`, to group controls (a row of a settings list, say).
  GameObject& Object(GameObject& parent, std::string name);

  Panel& AddPanel(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  glm::vec4 color);
  /// A square-cornered panel over the whole of its parent: with a translucent colour it dims what
  /// lies under it, with a clear one it is only a layer; either way it takes every press on it.
  Panel& AddScreen(GameObject& parent, std::string name, glm::vec4 color);
  Label& AddLabel(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  float fontSize, std::string_view text, TextAnchor alignment = TextAnchor::MiddleCenter);
  Picture& AddPicture(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, glm::vec4 color, const TextureRef& texture = nullptr);
  /// A button wired to `action` (`Class.Operation`, with `argument` for a one-argument operation).
  /// A non-empty caption becomes a child label named "Label" filling the button; with an empty
  /// one the caller adds the button's contents itself.
  Button& AddButton(GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, glm::vec4 color, std::string_view caption, float fontSize,
                    std::string action, std::string argument = {});

  /// Gives a button `color`, with a darker shade while held, a slightly lighter one while focused,
  /// and a duller, darker one while it takes no input.
  static void Colour(Button& button, glm::vec4 color);

 private:
  Engine& engine_;
};

}  // namespace platform
