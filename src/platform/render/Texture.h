#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Texture;

/// Textures are shared and never change once made: the renderer uploads each one once, and any
/// number of materials can use it.
using TextureRef = std::shared_ptr<const Texture>;

/// A picture for materials: RGBA8 pixels, rows from the top, with how it is sampled. A coverage
/// texture (a font atlas) keeps one byte a pixel and reads as white with that byte in alpha: a
/// quarter of the memory, in the program and in the driver, for the same look.
class Texture {
 public:
  enum class Format { Rgba8, Coverage8 };
  /// What sampling outside [0, 1] gives: the picture repeated (for scrolling offsets), or its edge.
  enum class Wrap { Repeat, Clamp };
  enum class Filter { Linear, Nearest };

  /// A texture of `width` × `height` pixels, four bytes each (R, G, B, A), rows from the top. Null
  /// (and an error line) when the size is not positive or the pixels do not fill it exactly.
  static TextureRef Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
                           Wrap wrap = Wrap::Repeat, Filter filter = Filter::Linear);
  /// A coverage texture of `width` × `height` pixels, one byte each, rows from the top; null (and an
  /// error line) as for `Create`.
  static TextureRef CreateCoverage(std::string name, int width, int height,
                                   std::vector<std::uint8_t> coverage, Wrap wrap = Wrap::Clamp,
                                   Filter filter = Filter::Linear);
  /// `Deferred` for a coverage texture: `make` paints one byte a pixel the first time the pixels are
  /// read, and again if they are read after being let go. A font atlas costs no painting until
  /// something draws with it, and is then held by the driver alone. Null (and an error line) as for
  /// `Deferred`.
  static TextureRef DeferredCoverage(std::string name, int width, int height,
                                     std::function<std::vector<std::uint8_t>()> make, Wrap wrap = Wrap::Clamp,
                                     Filter filter = Filter::Linear);

  /// A texture whose pixels `make` paints the first time they are read (by the renderer's upload,
  /// a screenshot, a test): a run that never draws it never pays for painting it. The renderer
  /// lets the pixels go once it has uploaded them (`ReleasePixels`), and `make` paints them again
  /// if they are read after that. Null (and an error line) when the size is not positive. Pixels
  /// that do not fill the size exactly get an error line and are cut or padded with transparent
  /// black.
  static TextureRef Deferred(std::string name, int width, int height,
                             std::function<std::vector<std::uint8_t>()> make, Wrap wrap = Wrap::Repeat,
                             Filter filter = Filter::Linear);

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Format PixelFormat() const { return format_; }
  /// The stored bytes: four a pixel, or one for a coverage texture.
  std::span<const std::uint8_t> Pixels() const;
  /// The pixel in column `x`, row `y` (from the top); both must be inside the texture. A coverage
  /// texture's pixels are white with the coverage in alpha.
  glm::u8vec4 Pixel(int x, int y) const;
  Wrap WrapMode() const { return wrap_; }
  Filter FilterMode() const { return filter_; }
  /// How many bytes of pixels it holds now: none before a deferred texture (of either format) is
  /// first read, nor after it lets them go.
  std::size_t HeldBytes() const;
  /// Frees the pixels of a texture that paints them (a deferred one, of either format; nothing for
  /// any other); a span from `Pixels` taken before is no longer valid.
  void ReleasePixels() const;

 private:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels, Format format, Wrap wrap,
          Filter filter);
  /// A texture of this format whose pixels `make` paints when read (`Deferred`, `DeferredCoverage`).
  static TextureRef Painted(std::string name, int width, int height,
                            std::function<std::vector<std::uint8_t>()> make, Format format, Wrap wrap,
                            Filter filter);

  std::string name_;
  int width_;
  int height_;
  // A deferred texture's pixels are painted under the lock when read, and again after a release.
  mutable std::mutex painting_;
  mutable bool painted_ = false;
  std::function<std::vector<std::uint8_t>()> make_;
  mutable std::vector<std::uint8_t> pixels_;
  Format format_;
  Wrap wrap_;
  Filter filter_;
};

}  // namespace platform
