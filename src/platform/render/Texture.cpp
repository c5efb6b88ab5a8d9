#include "platform/render/Texture.h"

#include <fmt/format.h>

#include <cassert>

#include "platform/core/Log.h"

namespace platform {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba, Wrap wrap,
                 Filter filter)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      wrap_(wrap),
      filter_(filter) {}

TextureRef Texture::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba, Wrap wrap,
                           Filter filter) {
  if (width <= 0 || height <= 0) {
    Log::Error(fmt::format("texture \"{}\": size {}x{} is not positive", name, width, height));
    return nullptr;
  }
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (rgba.size() != expected) {
    Log::Error(fmt::format("texture \"{}\": {} bytes of pixels for {}x{} (needs {})", name, rgba.size(),
                           width, height, expected));
    return nullptr;
  }
  return TextureRef(new Texture(std::move(name), width, height, std::move(rgba), wrap, filter));
}

glm::u8vec4 Texture::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

}  // namespace platform
