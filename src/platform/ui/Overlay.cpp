/*
 * Records overlay drawing as a list of commands, kept in call order until a reset empties it. Each
 * call sets the fields its kind needs and leaves the others at their defaults; text is copied, so
 * the caller's buffer may go away afterwards.
 */
#include "platform/ui/Overlay.h"

#include <algorithm>

namespace platform {

void Overlay::DrawRect(const Rect& rect, const glm::vec4& color) {
  Command command;
  command.kind = Command::Kind::Rect;
  command.rect = rect;
  command.color = color;
  commands_.push_back(std::move(command));
}

void Overlay::DrawImage(const Rect& rect, const TextureRef& texture, const glm::vec4& tint, float fillAmount,
                        FillMethod method) {
  Command command;
  command.kind = Command::Kind::Image;
  command.rect = rect;
  command.color = tint;
  command.texture = texture;
  // NaN would survive std::clamp; treat it as nothing filled.
  command.fillAmount = fillAmount >= 0 ? std::min(fillAmount, 1.0f) : 0.0f;
  command.fillMethod = method;
  commands_.push_back(std::move(command));
}

void Overlay::Label(const Rect& rect, std::string_view text, const TextStyle& style) {
  Command command;
  command.kind = Command::Kind::Label;
  command.rect = rect;
  command.color = style.color;
  command.text = std::string(text);
  command.style = style;
  commands_.push_back(std::move(command));
}

// The pointers lead into the command list itself: another draw call may move its elements and a
// reset destroys them, so use the result before either.
std::vector<const Overlay::Command*> Overlay::Labels() const {
  std::vector<const Command*> labels;
  for (const Command& command : commands_) {
    if (command.kind == Command::Kind::Label) labels.push_back(&command);
  }
  return labels;
}

void Overlay::Reset(glm::ivec2 screenSize) {
  screenSize_ = screenSize;
  commands_.clear();
}

}  // namespace platform
