#pragma once

#include <glm/vec4.hpp>

namespace rollway {

/// The interface's colours, RGBA as written to the screen (sRGB): one place for every panel's look.
/// White text on a button, and on a button's lighter focused look, stands out at 4.5:1 at least,
/// and so does "PICKED" in yellow on blue; `kGold` is light and takes `kInk` text.
struct Palette {
  /// Over the world behind a dialog.
  static constexpr glm::vec4 kDim{0.02f, 0.03f, 0.08f, 0.6f};
  /// Opaque: a card hides what lies under it.
  static constexpr glm::vec4 kCard{0.1f, 0.12f, 0.22f, 1};
  static constexpr glm::vec4 kClear{0, 0, 0, 0};
  static constexpr glm::vec4 kBlue{0.06f, 0.3f, 0.68f, 1};
  static constexpr glm::vec4 kGreen{0.08f, 0.44f, 0.2f, 1};
  static constexpr glm::vec4 kGold{0.98f, 0.74f, 0.16f, 1};
  static constexpr glm::vec4 kRed{0.72f, 0.18f, 0.2f, 1};
  static constexpr glm::vec4 kGrey{0.36f, 0.38f, 0.46f, 1};
  static constexpr glm::vec4 kYellow{1.0f, 235 / 255.0f, 4 / 255.0f, 1};
  static constexpr glm::vec4 kDiamond{0.35f, 0.85f, 1.0f, 1};
  /// The game's title: its fill from top to bottom, and its outline.
  static constexpr glm::vec4 kTitleTop{1.0f, 0.93f, 0.38f, 1};
  static constexpr glm::vec4 kTitleBottom{1.0f, 0.45f, 0.08f, 1};
  static constexpr glm::vec4 kTitleOutline{0.16f, 0.07f, 0.12f, 1};
  /// Text on light fills (`kGold`).
  static constexpr glm::vec4 kInk{0.1f, 0.12f, 0.22f, 1};
};

}  // namespace rollway
