#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.h"

namespace platform {

/// A text label of the retained UI, placed on the 1280 × 720 reference canvas: its rectangle's
/// anchor is `position` (from the canvas's upper left, in canvas pixels) and it is `size` large.
/// The renderer draws it after the world; games write `text` whenever it should change.
class Text : public Component {
 public:
  enum class Alignment { UpperLeft, UpperCenter, MiddleCenter, LowerCenter };

  std::string text;
  float fontSize = 32;
  glm::vec4 color{1, 1, 1, 1};
  glm::vec2 position{0, 0};
  glm::vec2 size{200, 50};
  Alignment alignment = Alignment::MiddleCenter;

  static void Describe(ClassBuilder<Text>& c) {
    c.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("position", &Text::position);
  }
};

}  // namespace platform
