#include "assets/TextureFactory.h"

#include <array>
#include <string>

namespace rollway {
namespace {

// Digits 0–9 as 3 × 5 bitmaps, one row per entry, the top bit the left column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(channel * 255.0f + 0.5f); }

}  // namespace

const platform::TextureRef& TextureFactory::PathChecker() {
  static const platform::TextureRef texture = [] {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool light = ((x / 16) + (y / 16)) % 2 == 0;
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
        p[0] = light ? 236 : 200;
        p[1] = light ? 240 : 210;
        p[2] = light ? 248 : 228;
        p[3] = 255;
      }
    }
    return platform::Texture::Create("PathChecker", kSize, kSize, std::move(rgba));
  }();
  return texture;
}

platform::TextureRef TextureFactory::LevelPicture(int level) {
  const std::string text = std::to_string(level);
  constexpr int kScale = 8;  // pixels per bitmap cell
  constexpr int kMargin = 8;
  const int digitWidth = 3 * kScale;
  const int width = kMargin * 2 + static_cast<int>(text.size()) * (digitWidth + kScale) - kScale;
  const int height = kMargin * 2 + 5 * kScale;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  for (int i = 0; i < width * height; ++i) {
    rgba[static_cast<std::size_t>(i * 4) + 0] = 30;
    rgba[static_cast<std::size_t>(i * 4) + 1] = 40;
    rgba[static_cast<std::size_t>(i * 4) + 2] = 90;
    rgba[static_cast<std::size_t>(i * 4) + 3] = 255;
  }
  for (std::size_t d = 0; d < text.size(); ++d) {
    if (text[d] < '0' || text[d] > '9') continue;  // the minus sign of a negative level is left out
    const auto& bitmap = kDigits[static_cast<std::size_t>(text[d] - '0')];
    const int left = kMargin + static_cast<int>(d) * (digitWidth + kScale);
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        if ((bitmap[static_cast<std::size_t>(row)] >> (2 - column) & 1) == 0) continue;
        for (int y = 0; y < kScale; ++y) {
          for (int x = 0; x < kScale; ++x) {
            const int px = left + column * kScale + x;
            const int py = kMargin + row * kScale + y;
            std::uint8_t* p = &rgba[static_cast<std::size_t>((py * width + px) * 4)];
            p[0] = 255;
            p[1] = 230;
            p[2] = 120;
          }
        }
      }
    }
  }
  return platform::Texture::Create("Level" + text, width, height, std::move(rgba),
                                   platform::Texture::Wrap::Clamp, platform::Texture::Filter::Nearest);
}

platform::TextureRef TextureFactory::Solid(const glm::vec4& color) {
  return platform::Texture::Create("Solid", 1, 1,
                                   {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)});
}

}  // namespace rollway
