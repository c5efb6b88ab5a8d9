// The console's commands for the retained UI: the controls on the screen, taps and clicks through
// the same pointer path as a mouse or a finger, labels' texts; and the window losing the focus.
#include <fmt/format.h>

#include <cmath>

#include "app/Console.h"
#include "app/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Value.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace rollway {
namespace {

/// Text on one line, as a line of an answer must be.
std::string OneLine(std::string_view text) {
  std::string line;
  for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  return line;
}

std::string TextOf(const platform::Widget& widget) {
  if (auto* label = dynamic_cast<const platform::Label*>(&widget)) return OneLine(label->GetText());
  if (auto* button = dynamic_cast<const platform::Button*>(&widget)) {
    if (const platform::Label* caption = button->Caption()) return OneLine(caption->GetText());
  }
  return {};
}

/// A press and a release at one screen pixel, handed to the UI as a mouse's would be.
void PressAndRelease(platform::UiSystem& ui, glm::vec2 pixel) {
  const glm::vec2 screen(ui.ScreenSize());
  platform::PointerEvent event;
  event.pointerId = platform::PointerEvent::kMouse;
  event.position = pixel / screen;
  event.phase = platform::PointerEvent::Phase::Down;
  ui.HandlePointer(event);
  event.phase = platform::PointerEvent::Phase::Up;
  ui.HandlePointer(event);
}

}  // namespace

void Console::AddUiCommands() {
  AddCommand("ui", "ui", 0, 0, [this](const Arguments&) -> std::string {
    platform::UiSystem& ui = host_.GetUi();
    ui.LayOut(ui.CurrentScreenSize());
    std::vector<std::string> lines;
    for (const platform::UiSystem::Entry& entry : ui.Entries()) {
      const platform::Widget& widget = *entry.widget;
      const auto* button = dynamic_cast<const platform::Button*>(&widget);
      const std::string text = TextOf(widget);
      lines.push_back(fmt::format("{} {} {} {} {}", widget.Owner().Path(), widget.KindName(),
                                  button == nullptr      ? "-"
                                  : button->interactable ? "true"
                                                         : "false",
                                  button == nullptr || button->action.empty() ? "-" : button->action,
                                  text.empty() ? "-" : text));
    }
    return BlockAnswer(lines);
  });

  AddCommand("tap", "tap PATH", 1, 1, [this](const Arguments& args) -> std::string {
    platform::GameObject& object = ObjectAt(args[0]);
    auto* widget = object.Get<platform::Widget>();
    if (widget == nullptr) throw CommandError(fmt::format("\"{}\" is no control", Excerpt(args[0])));
    platform::UiSystem& ui = host_.GetUi();
    ui.LayOut(ui.CurrentScreenSize());
    // A hidden control has no place on the screen: the tap lands nowhere, as a finger's would.
    if (widget->Shown()) PressAndRelease(ui, widget->ScreenRect().Center());
    return {};
  });

  AddCommand("rect", "rect PATH", 1, 1, [this](const Arguments& args) -> std::string {
    platform::GameObject& object = ObjectAt(args[0]);
    auto* widget = object.Get<platform::Widget>();
    if (widget == nullptr) throw CommandError(fmt::format("\"{}\" is no control", Excerpt(args[0])));
    platform::UiSystem& ui = host_.GetUi();
    ui.LayOut(ui.CurrentScreenSize());
    if (!widget->Shown()) throw CommandError(fmt::format("\"{}\" is not on the screen", Excerpt(args[0])));
    const platform::Rect& rect = widget->ScreenRect();
    // To the hundredth of a pixel: the layout's sums leave noise in the digits beyond.
    auto pixels = [](float value) { return platform::FormatFloat(std::round(value * 100) / 100); };
    return fmt::format("{} {} {} {}", pixels(rect.x), pixels(rect.y), pixels(rect.width),
                       pixels(rect.height));
  });

  AddCommand("click", "click X Y", 2, 2, [this](const Arguments& args) -> std::string {
    const float x = ParseFloatArgument(args[0], "X");
    const float y = ParseFloatArgument(args[1], "Y");
    platform::UiSystem& ui = host_.GetUi();
    ui.LayOut(ui.CurrentScreenSize());
    PressAndRelease(ui, {x, y});
    return {};
  });

  AddCommand("focus-lost", "focus-lost", 0, 0, [this](const Arguments&) -> std::string {
    host_.GetInput().NotifyFocusLost();
    return {};
  });
  AddCommand("focus-gained", "focus-gained", 0, 0, [this](const Arguments&) -> std::string {
    host_.GetInput().NotifyFocusGained();
    return {};
  });

  AddCommand("text", "text PATH", 1, 1, [this](const Arguments& args) -> std::string {
    platform::GameObject& object = ObjectAt(args[0]);
    const platform::Label* label = object.Get<platform::Label>();
    if (auto* button = object.Get<platform::Button>()) {
      label = button->Caption();
      if (label == nullptr) throw CommandError(fmt::format("button \"{}\" has no label", Excerpt(args[0])));
    }
    if (label == nullptr) throw CommandError(fmt::format("\"{}\" is no label", Excerpt(args[0])));
    // An empty answer would read as "ok".
    return label->GetText().empty() ? "\"\"" : OneLine(label->GetText());
  });
}

}  // namespace rollway
