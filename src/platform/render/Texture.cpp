#include "platform/render/Texture.h"

#include <fmt/format.h>

#include <cassert>

#include "platform/core/Log.h"

namespace platform {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels, Format format,
                 Wrap wrap, Filter filter)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(std::move(pixels)),
      format_(format),
      wrap_(wrap),
      filter_(filter) {}

TextureRef Texture::Make(std::string name, int width, int height, std::vector<std::uint8_t> pixels,
                         Format format, Wrap wrap, Filter filter) {
  if (width <= 0 || height <= 0) {
    Log::Error(fmt::format("texture \"{}\": size {}x{} is not positive", name, width, height));
    return nullptr;
  }
  const std::size_t perPixel = format == Format::Rgba8 ? 4 : 1;
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * perPixel;
  if (pixels.size() != expected) {
    Log::Error(fmt::format("texture \"{}\": {} bytes of pixels for {}x{} (needs {})", name, pixels.size(),
                           width, height, expected));
    return nullptr;
  }
  return TextureRef(new Texture(std::move(name), width, height, std::move(pixels), format, wrap, filter));
}

TextureRef Texture::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba, Wrap wrap,
                           Filter filter) {
  return Make(std::move(name), width, height, std::move(rgba), Format::Rgba8, wrap, filter);
}

TextureRef Texture::CreateCoverage(std::string name, int width, int height,
                                   std::vector<std::uint8_t> coverage, Wrap wrap, Filter filter) {
  return Make(std::move(name), width, height, std::move(coverage), Format::Coverage8, wrap, filter);
}

glm::u8vec4 Texture::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::size_t index =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  if (format_ == Format::Coverage8) return {255, 255, 255, pixels_[index]};
  const std::size_t at = index * 4;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

}  // namespace platform
