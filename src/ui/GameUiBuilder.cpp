/*
 * Adds the game's look on top of the engine builder's own calls: each method makes the plain
 * control or takes one, then changes only the properties that differ. The diamond icon is computed
 * in code, pixel by pixel, and shared by every caller.
 */
#include "ui/GameUiBuilder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"

namespace rollway {

platform::GameObject& GameUiBuilder::Card(platform::GameObject& parent, std::string name, glm::vec2 anchor,
                                          glm::vec2 position, glm::vec2 size) {
  platform::Picture& card = AddPicture(parent, std::move(name), anchor, position, size, Palette::kCard);
  card.cornerRadius = 16;
  // Nothing under it is pressed through it, whatever panel it belongs to.
  card.blocksPointer = true;
  return card.Owner();
}

platform::Panel& GameUiBuilder::Screen(platform::GameObject& parent, std::string name, glm::vec4 color) {
  platform::Panel& panel = AddScreen(parent, std::move(name), color);
  panel.keepsClearOfInsets = true;
  return panel;
}

platform::Label& GameUiBuilder::Ink(platform::Label& label) {
  label.color = Palette::kInk;
  label.shadow = false;
  return label;
}

const platform::TextureRef& GameUiBuilder::DiamondIcon() {
  static const platform::TextureRef icon = [] {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Distance of the pixel's centre from the middle, as a share of the half size; a pixel is
        // inside while the two shares add up to at most 1. At x = 0, y = 15 they are 0.96875 and
        // 0.03125, exactly 1, so the tip reaches the edge.
        const float dx = std::abs(x + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
        const float dy = std::abs(y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
        const bool inside = dx + dy <= 1;
        const bool upper = y < kSize / 2;
        const std::uint8_t shade = upper ? 255 : 200;
        rgba.insert(rgba.end(), {shade, shade, shade, static_cast<std::uint8_t>(inside ? 255 : 0)});
      }
    }
    return platform::Texture::Create("DiamondIcon", kSize, kSize, std::move(rgba));
  }();
  return icon;
}

}  // namespace rollway
