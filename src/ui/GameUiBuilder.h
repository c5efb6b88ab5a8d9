#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/UiBuilder.h"
#include "ui/Palette.h"

namespace rollway {

/// The engine's builder with this game's look: cards behind a panel's controls, dimmed screens,
/// the diamond icon.
class GameUiBuilder : public platform::UiBuilder {
 public:
  using UiBuilder::UiBuilder;

  /// The middle of a parent, where most controls hang from.
  static constexpr glm::vec2 kCentre{0.5f, 0.5f};

  /// An opaque card behind a panel's controls, which takes the presses on it. A picture, not a
  /// panel: the keyboard's focus moves among the buttons of the panel they belong to, and that
  /// panel's back button answers Escape.
  platform::GameObject& Card(platform::GameObject& parent, std::string name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size);
  /// A full-screen panel that dims what is under it (or, given a clear colour, only takes every
  /// press). What it holds keeps clear of a banner (`keepsClearOfInsets`), unless the caller says
  /// otherwise: a panel whose controls line up with the world's pictures cannot move with it.
  platform::Panel& Screen(platform::GameObject& parent, std::string name, glm::vec4 color = Palette::kDim);

  /// Dark text without a shadow, for a light fill (`Palette::kGold`), where white would not read.
  static platform::Label& Ink(platform::Label& label);

  /// A diamond drawn as a rhombus, for the price tags and the counters.
  static const platform::TextureRef& DiamondIcon();
};

}  // namespace rollway
