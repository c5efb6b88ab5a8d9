/*
 * Keeps a picture's pixels, either handed over at creation or painted on demand by `make_`. The
 * factories check their input first and return null on failure, so a texture that exists has a
 * positive size. Name, size and sampling stay fixed; only `pixels_` and `painted_` change later,
 * under the `painting_` lock, which is why they are mutable and const methods can fill or free
 * them.
 */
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

namespace {

bool SizeIsUsable(const std::string& name, int width, int height) {
  if (width > 0 && height > 0) return true;
  Log::Error(fmt::format("texture \"{}\": size {}x{} is not positive", name, width, height));
  return false;
}

std::size_t ByteCount(int width, int height, Texture::Format format = Texture::Format::Rgba8) {
  // Widening before the multiplication keeps large sizes from overflowing `int`. A 16x8 picture
  // takes 512 bytes as RGBA and 128 as coverage.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
         (format == Texture::Format::Rgba8 ? 4 : 1);
}

bool PixelsFill(const std::string& name, int width, int height, std::size_t bytes, Texture::Format format) {
  // The size is checked first because a negative side would turn into a huge number in
  // `ByteCount`.
  if (!SizeIsUsable(name, width, height)) return false;
  const std::size_t expected = ByteCount(width, height, format);
  if (bytes == expected) return true;
  Log::Error(fmt::format("texture \"{}\": {} bytes of pixels for {}x{} (needs {})", name, bytes, width,
                         height, expected));
  return false;
}

}  // namespace

TextureRef Texture::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba, Wrap wrap,
                           Filter filter) {
  if (!PixelsFill(name, width, height, rgba.size(), Format::Rgba8)) return nullptr;
  // The constructor is private, so `std::make_shared` cannot reach it and the pointer is wrapped
  // by hand.
  return TextureRef(
      new Texture(std::move(name), width, height, std::move(rgba), Format::Rgba8, wrap, filter));
}

TextureRef Texture::CreateCoverage(std::string name, int width, int height,
                                   std::vector<std::uint8_t> coverage, Wrap wrap, Filter filter) {
  if (!PixelsFill(name, width, height, coverage.size(), Format::Coverage8)) return nullptr;
  return TextureRef(
      new Texture(std::move(name), width, height, std::move(coverage), Format::Coverage8, wrap, filter));
}

TextureRef Texture::Painted(std::string name, int width, int height,
                            std::function<std::vector<std::uint8_t>()> make, Format format, Wrap wrap,
                            Filter filter) {
  if (!SizeIsUsable(name, width, height)) return nullptr;
  auto* texture = new Texture(std::move(name), width, height, {}, format, wrap, filter);
  // `make` is stored but not run here. It is set before the texture is shared and never changes
  // afterwards, which lets `ReleasePixels` test it without the lock.
  texture->make_ = std::move(make);
  return TextureRef(texture);
}

TextureRef Texture::Deferred(std::string name, int width, int height,
                             std::function<std::vector<std::uint8_t>()> make, Wrap wrap, Filter filter) {
  return Painted(std::move(name), width, height, std::move(make), Format::Rgba8, wrap, filter);
}

TextureRef Texture::DeferredCoverage(std::string name, int width, int height,
                                     std::function<std::vector<std::uint8_t>()> make, Wrap wrap,
                                     Filter filter) {
  return Painted(std::move(name), width, height, std::move(make), Format::Coverage8, wrap, filter);
}

std::size_t Texture::HeldBytes() const {
  const std::lock_guard lock(painting_);
  // Capacity, not size, since that is the memory really held.
  return pixels_.capacity();
}

void Texture::ReleasePixels() const {
  // Pixels given at creation could not be painted again, so they are kept.
  if (!make_) return;
  const std::lock_guard lock(painting_);
  // Swapped out, not assigned empty: `= {}` would keep the capacity, and so the memory.
  std::vector<std::uint8_t>().swap(pixels_);
  painted_ = false;
}

std::span<const std::uint8_t> Texture::Pixels() const {
  // The lock is held while `make_` runs, so a second reader waits and then finds the pixels
  // painted. For the same reason `make_` must not read this texture: the mutex is not recursive.
  const std::lock_guard lock(painting_);
  if (!painted_ && make_) {
    std::vector<std::uint8_t> rgba = make_();
    const std::size_t expected = ByteCount(width_, height_, format_);
    if (rgba.size() != expected) {
      Log::Error(fmt::format("texture \"{}\": {} bytes of pixels painted for {}x{} (needs {})", name_,
                             rgba.size(), width_, height_, expected));
      // Brings the buffer to the exact size readers count on: a 4x4 RGBA picture needs 64 bytes,
      // so 60 painted bytes get four zeros and 70 lose their last six.
      rgba.resize(expected, 0);
    }
    pixels_ = std::move(rgba);
    // Set last: if `make_` throws, the texture still counts as unpainted and the next read tries
    // again.
    painted_ = true;
  }
  return pixels_;
}

glm::u8vec4 Texture::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::size_t index =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  // Reading a single pixel of a deferred texture paints the whole picture if it is not held.
  const std::span<const std::uint8_t> pixels = Pixels();
  if (format_ == Format::Coverage8) return {255, 255, 255, pixels[index]};
  // In a picture 4 wide, column 1 of row 2 is pixel 2 * 4 + 1 = 9, whose four bytes start at 36.
  const std::size_t at = index * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace platform
