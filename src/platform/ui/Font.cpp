#include "platform/ui/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/StdCompat.h"  // make_shared_for_overwrite

namespace platform {

struct Font::Face {
  stbtt_fontinfo info{};
};

namespace {

constexpr int kMaxPixelSize = 256;
constexpr int kMaxAtlasSide = 4096;
constexpr char32_t kReplacement = U'?';

std::vector<int> Codepoints() {
  std::vector<int> codepoints;
  for (int c = 0x20; c <= 0x7E; ++c) codepoints.push_back(c);
  for (int c = 0xA0; c <= 0x17F; ++c) codepoints.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2212})
    codepoints.push_back(c);
  return codepoints;
}

/// Where one glyph sits on an atlas sheet, in pixels, and which of the font's glyphs it is.
struct Placed {
  int glyph = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

constexpr int kPadding = 1;  // around each glyph, so linear filtering never reads a neighbour

/// Places the glyphs of `codepoints` at `pixelSize` on a `width` × `height` sheet as stb's packer
/// does, without painting them: `packed` gets each glyph's box and advance (zero for one the font
/// lacks) and `placed` where to paint it. False when they do not all fit.
bool Place(const stbtt_fontinfo& info, std::vector<int>& codepoints, int pixelSize, int width, int height,
           std::vector<stbtt_packedchar>& packed, std::vector<Placed>& placed) {
  packed.assign(codepoints.size(), stbtt_packedchar{});
  placed.clear();
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  stbtt_pack_context context{};
  if (stbtt_PackBegin(&context, nullptr, width, height, 0, kPadding, nullptr) == 0) return false;
  stbtt_PackSetSkipMissingCodepoints(&context, 1);
  std::vector<stbrp_rect> rects(codepoints.size());
  const int count = stbtt_PackFontRangesGatherRects(&context, &info, &range, 1, rects.data());
  stbtt_PackFontRangesPackRects(&context, rects.data(), count);
  stbtt_PackEnd(&context);

  // The boxes stb's renderer would record (one sample a pixel), the padding on the left and top.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  bool fitted = true;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const stbrp_rect& rect = rects[i];
    if (rect.w == 0 || rect.h == 0) continue;  // not in the font
    if (rect.was_packed == 0) {
      fitted = false;
      continue;
    }
    const int glyph = stbtt_FindGlyphIndex(&info, codepoints[i]);
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const Placed at{glyph, rect.x + kPadding, rect.y + kPadding, rect.w - kPadding, rect.h - kPadding};
    stbtt_packedchar& c = packed[i];
    c.x0 = static_cast<unsigned short>(at.x);
    c.y0 = static_cast<unsigned short>(at.y);
    c.x1 = static_cast<unsigned short>(at.x + at.width);
    c.y1 = static_cast<unsigned short>(at.y + at.height);
    c.xadvance = scale * static_cast<float>(advance);
    c.xoff = static_cast<float>(x0);
    c.yoff = static_cast<float>(y0);
    c.xoff2 = static_cast<float>(x0 + at.width);
    c.yoff2 = static_cast<float>(y0 + at.height);
    if (at.width > 0 && at.height > 0) placed.push_back(at);
  }
  return fitted;
}

/// Paints the placed glyphs' coverage onto a `width` × `height` sheet.
std::vector<std::uint8_t> Paint(const stbtt_fontinfo& info, int pixelSize, int width, int height,
                                const std::vector<Placed>& placed) {
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  for (const Placed& at : placed) {
    const std::size_t corner =
        static_cast<std::size_t>(at.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(at.x);
    stbtt_MakeGlyphBitmapSubpixel(&info, sheet.data() + corner, at.width, at.height, width, scale, scale, 0,
                                  0, at.glyph);
  }
  return sheet;
}

/// Decodes UTF-8; a malformed sequence gives one replacement per bad byte.
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
  // Read in one piece, into bytes left unset until then: a byte at a time through a stream
  // iterator cost about 15 instructions a byte, most of a headless start.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0;
  std::shared_ptr<std::uint8_t[]> data = std::make_shared_for_overwrite<std::uint8_t[]>(bytes);
  if (size < 0 || !in.seekg(0) ||
      !in.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(bytes))) {
    error = fmt::format("cannot read the font {}", file.string());
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->data_ = data;
  font->face_ = std::make_unique<Face>();
  const int offset = bytes == 0 ? -1 : stbtt_GetFontOffsetForIndex(data.get(), 0);
  if (offset < 0 || stbtt_InitFont(&font->face_->info, data.get(), offset) == 0) {
    error = fmt::format("{} is not a TrueType font", file.string());
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static const std::shared_ptr<Font> font = [] {
    const std::filesystem::path file = Assets::Find(kDefaultFile, {kSystemFile});
    if (file.empty()) {
      Log::Error("text: without the UI font no text is drawn");
      return std::shared_ptr<Font>();
    }
    std::string error;
    std::shared_ptr<Font> loaded = Load(file, error);
    if (!loaded) Log::Error(fmt::format("text: {}; no text is drawn", error));
    return loaded;
  }();
  return font;
}

const Font::Atlas& Font::AtlasFor(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto found = atlases_.find(pixelSize);
  if (found != atlases_.end()) return *found->second;

  std::vector<int> codepoints = Codepoints();
  std::vector<stbtt_packedchar> packed;
  std::vector<Placed> placed;

  // The smallest power-of-two sheet the glyphs fit on.
  int width = 128;
  int height = 128;
  for (;;) {
    const bool fitted = Place(face_->info, codepoints, pixelSize, width, height, packed, placed);
    if (fitted || (width >= kMaxAtlasSide && height >= kMaxAtlasSide)) break;
    if (width <= height) {
      width *= 2;
    } else {
      height *= 2;
    }
  }

  // The sheet ends at the smallest power of two of rows that
  // holds its lowest glyph (and the one pixel of padding around it). Rows under that would only
  // hold nothing, in the program and in the driver; and sides of powers of two are what the UI's
  // one compiled form of its program samples (a driver such as Mesa's llvmpipe compiles its
  // sampling code anew for a texture of other sides).
  int used = 1;
  for (const stbtt_packedchar& c : packed) used = std::max(used, c.y1 + 1);
  int rows = 1;
  while (rows < used) rows *= 2;
  height = std::min(height, rows);

  auto atlas = std::make_unique<Atlas>();
  atlas->pixelSize = pixelSize;
  const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
  atlas->ascent = std::round(static_cast<float>(ascent) * scale);
  atlas->descent = std::round(static_cast<float>(-descent) * scale);
  atlas->lineHeight = std::round(static_cast<float>(ascent - descent + lineGap) * scale);
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& c = packed[i];
    if (c.x1 <= c.x0 && c.xadvance == 0) continue;  // not in the font
    Glyph glyph;
    glyph.offsetMin = {c.xoff, c.yoff};
    glyph.offsetMax = {c.xoff2, c.yoff2};
    glyph.uvMin = {static_cast<float>(c.x0) / static_cast<float>(width),
                   static_cast<float>(c.y0) / static_cast<float>(height)};
    glyph.uvMax = {static_cast<float>(c.x1) / static_cast<float>(width),
                   static_cast<float>(c.y1) / static_cast<float>(height)};
    glyph.advance = c.xadvance;
    glyph.index = stbtt_FindGlyphIndex(&face_->info, codepoints[i]);
    atlas->glyphs.emplace(static_cast<char32_t>(codepoints[i]), glyph);
  }

  // Layout needs only the boxes above: the glyphs are painted when something first reads the sheet
  // (the renderer's upload, text lettered into a picture), so a run that draws no text paints none.
  // The renderer lets the coverage go once uploaded, and it is painted again if read after that.
  atlas->texture = Texture::DeferredCoverage(
      fmt::format("FontAtlas{}", pixelSize), width, height,
      // The face's tables point into the font's bytes, which the painting keeps.
      [font = data_, info = face_->info, pixelSize, width, height, placed = std::move(placed)] {
        return Paint(info, pixelSize, width, height, placed);
      },
      Texture::Wrap::Clamp, Texture::Filter::Linear);
  return *atlases_.emplace(pixelSize, std::move(atlas)).first->second;
}

std::size_t Font::HeldBytes() const {
  std::size_t bytes = 0;
  for (const auto& [size, atlas] : atlases_) bytes += atlas->texture ? atlas->texture->HeldBytes() : 0;
  return bytes;
}

Font::Layout Font::LayOut(std::string_view utf8, int pixelSize, const Rect& rect, TextAnchor anchor) {
  Layout layout;
  const Atlas& atlas = AtlasFor(pixelSize);
  layout.atlas = &atlas;
  const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(atlas.pixelSize));

  // Split into lines of glyphs, measuring each line's advance width.
  struct Line {
    std::vector<std::pair<const Glyph*, float>> glyphs;  // glyph and pen x before it
    float width = 0;
  };
  std::vector<Line> lines(1);
  char32_t previous = 0;
  for (char32_t code : Decode(utf8)) {
    if (code == U'\n') {
      lines.emplace_back();
      previous = 0;
      continue;
    }
    auto glyph = atlas.glyphs.find(code);
    if (glyph == atlas.glyphs.end()) glyph = atlas.glyphs.find(kReplacement);
    if (glyph == atlas.glyphs.end()) continue;
    Line& line = lines.back();
    if (previous != 0) {
      line.width += std::round(static_cast<float>(stbtt_GetCodepointKernAdvance(
                                   &face_->info, static_cast<int>(previous), static_cast<int>(code))) *
                               scale);
    }
    line.glyphs.emplace_back(&glyph->second, line.width);
    line.width += glyph->second.advance;
    previous = code;
  }

  const auto count = static_cast<float>(lines.size());
  const float blockHeight = (count - 1) * atlas.lineHeight + atlas.ascent + atlas.descent;
  float blockWidth = 0;
  for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);

  const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
  const float top = row == 0   ? rect.y
                    : row == 1 ? rect.y + (rect.height - blockHeight) / 2
                               : rect.y + rect.height - blockHeight;
  auto lineLeft = [&](float width) {
    return column == 0   ? rect.x
           : column == 1 ? rect.x + (rect.width - width) / 2
                         : rect.x + rect.width - width;
  };
  layout.bounds = {lineLeft(blockWidth), top, blockWidth, blockHeight};

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float left = std::round(lineLeft(lines[l].width));
    const float baseline = std::round(top + atlas.ascent + static_cast<float>(l) * atlas.lineHeight);
    for (const auto& [glyph, penX] : lines[l].glyphs) {
      if (glyph->offsetMax.x <= glyph->offsetMin.x) continue;  // a space
      const glm::vec2 min = glm::vec2(left + penX, baseline) + glyph->offsetMin;
      const glm::vec2 max = glm::vec2(left + penX, baseline) + glyph->offsetMax;
      layout.glyphs.push_back(
          {{min.x, min.y, max.x - min.x, max.y - min.y}, glyph->uvMin, glyph->uvMax, glyph->index});
    }
  }
  return layout;
}

void Font::DrawInto(std::vector<std::uint8_t>& rgba, int width, int height, std::string_view utf8,
                    int pixelSize, const Rect& rect, TextAnchor anchor, const glm::vec4& color) {
  const Layout layout = LayOut(utf8, pixelSize, rect, anchor);
  const float scale =
      stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(layout.atlas->pixelSize));
  std::vector<unsigned char> coverage;
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // Glyphs are on whole pixels at the size they were baked for: their coverage is copied pixel for
    // pixel, painted into a box of the glyph's size as the atlas paints it.
    const int left = static_cast<int>(std::lround(glyph.quad.x));
    const int top = static_cast<int>(std::lround(glyph.quad.y));
    const int w = static_cast<int>(std::lround(glyph.quad.width));
    const int h = static_cast<int>(std::lround(glyph.quad.height));
    if (w <= 0 || h <= 0) continue;
    coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_MakeGlyphBitmapSubpixel(&face_->info, coverage.data(), w, h, w, scale, scale, 0, 0, glyph.index);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int px = left + x;
        const int py = top + y;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        const float alpha =
            color.a *
            static_cast<float>(coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)]) /
            255.0f;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(px)) *
                                4];
        for (int k = 0; k < 3; ++k) {
          const float blended = static_cast<float>(p[k]) * (1 - alpha) + color[k] * 255.0f * alpha;
          p[k] = static_cast<std::uint8_t>(std::clamp(blended + 0.5f, 0.0f, 255.0f));
        }
        p[3] = static_cast<std::uint8_t>(std::max<float>(p[3], alpha * 255.0f));
      }
    }
  }
}

}  // namespace platform
