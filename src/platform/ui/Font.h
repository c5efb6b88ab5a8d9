#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"

namespace platform {

/// A TrueType font and its atlases: for each pixel size asked for, the glyphs of Latin text (ASCII,
/// Latin-1 and Latin Extended-A, which covers Turkish, with the dashes, quotes, ellipsis, euro and
/// minus signs) are rasterised once into one texture, white
/// with the coverage in alpha, which the renderer draws text from. Glyphs are placed on whole pixels,
/// so text drawn at the size it was baked for is as sharp as the font allows.
class Font {
 public:
  /// The file name of the UI font among the assets.
  static constexpr const char* kDefaultFile = "fonts/DejaVuSans.ttf";
  /// Where the system keeps the same font (Debian's fonts-dejavu-core), used when the program's
  /// own copy is missing.
  static constexpr const char* kSystemFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  /// One glyph in an atlas: its box in pixels from the pen position on the baseline (y down), where
  /// it sits in the atlas texture, and how far the pen moves after it.
  struct Glyph {
    glm::vec2 offsetMin{0, 0};
    glm::vec2 offsetMax{0, 0};
    glm::vec2 uvMin{0, 0};
    glm::vec2 uvMax{0, 0};
    float advance = 0;
    /// Its number among the font's glyphs.
    int index = 0;
  };

  struct Atlas {
    int pixelSize = 0;
    TextureRef texture;
    /// Above and below the baseline (descent is positive), and the distance between baselines.
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
  };

  /// A glyph placed on the screen.
  struct PlacedGlyph {
    Rect quad;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    /// Its number among the font's glyphs.
    int index = 0;
  };

  struct Layout {
    const Atlas* atlas = nullptr;
    std::vector<PlacedGlyph> glyphs;
    /// The box around the lines (their advance widths and line heights), in pixels.
    Rect bounds;
  };

  /// Reads a TrueType file. Null, with `error` saying why, when it cannot be read or is no font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
  /// The UI font from the assets, read on first use; null (with one error line, once) when it is
  /// missing, and then text is not drawn.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The atlas for text `pixelSize` pixels large (clamped to 1–256), baked on first use.
  const Atlas& AtlasFor(int pixelSize);
  /// Bytes of atlas pixels the program holds now: an atlas is painted when first read and let go
  /// once the renderer has uploaded it, so this is usually none.
  std::size_t HeldBytes() const;
  /// Lays UTF-8 text out in `rect` at `pixelSize` by the anchor; `\n` breaks lines. Characters the
  /// font lacks show as '?'.
  Layout LayOut(std::string_view utf8, int pixelSize, const Rect& rect, TextAnchor anchor);
  /// Draws text into RGBA8 pixels (rows from the top), blending `color` by the glyphs' coverage:
  /// how generated pictures (the gates' level numbers) get their lettering. Each glyph is painted
  /// from the font as its atlas paints it, so the atlas itself is never painted for this.
  void DrawInto(std::vector<std::uint8_t>& rgba, int width, int height, std::string_view utf8, int pixelSize,
                const Rect& rect, TextAnchor anchor, const glm::vec4& color);

 private:
  struct Face;
  Font() = default;

  // Shared with the atlases, which paint their glyphs again from it when read after upload.
  std::shared_ptr<const std::uint8_t[]> data_;
  std::unique_ptr<Face> face_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace platform
