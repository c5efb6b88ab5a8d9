/*
 * Checks a font's loading, text layout, atlas sheets and direct drawing into a picture, with stb's
 * own packer as the reference. Loading from a path yields either a font or a null pointer with an
 * error string. Atlases are asked for by size, and their glyph boxes are available while the sheet
 * still holds no pixel bytes; reading a pixel is what gets the sheet painted. The zero checks on
 * held bytes therefore have to come before the first pixel read in a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Assets.h"
#include "platform/core/ScratchFolder.h"
#include "platform/ui/Font.h"

// The packer and rasteriser the font is built on, compiled into the engine: the reference an
// atlas is compared with.
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace platform {
namespace {

TEST(FontTest, AFileThatIsNoFontIsRefusedWithItsName) {
  platform::ScratchFolder directory;
  const std::filesystem::path garbage = directory.Path() / "garbage.ttf";
  // The unnamed stream is destroyed at the end of the statement, so the text is on disk before the
  // font is loaded.
  std::ofstream(garbage) << "not a font at all";
  const std::filesystem::path empty = directory.Path() / "empty.ttf";
  // Opening for output is enough to create the file, which stays at zero bytes.
  std::ofstream(empty).flush();
  for (const std::filesystem::path& file : {directory.Path() / "missing.ttf", garbage, empty}) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_EQ(Font::Load(file, error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

TEST(FontTest, TextTheFontLacksShowsAsQuestionMarksAndBadUtf8DoesNoHarm) {
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_NE(font, nullptr) << "the build copies the UI font into its assets";
  const Rect box{0, 0, 400, 40};
  const auto question = font->LayOut("?", 20, box, TextAnchor::UpperLeft);
  const auto missing = font->LayOut("\xe4\xb8\xad", 20, box, TextAnchor::UpperLeft);  // a CJK character
  // The three bytes form one code point, so one glyph is expected, not one for each byte.
  ASSERT_EQ(missing.glyphs.size(), 1u);
  EXPECT_EQ(missing.glyphs[0].uvMin, question.glyphs[0].uvMin);
  // Each bad byte takes a glyph of its own: a, ff, fe, b and the c3 that lacks its second byte
  // make 5. The literal is split because a hex escape swallows every hex digit after it, and b is
  // one.
  EXPECT_EQ(font->LayOut("a\xff\xfe"
                         "b\xc3",
                         20, box, TextAnchor::UpperLeft)
                .glyphs.size(),
            5u);
  EXPECT_EQ(font->LayOut("Çalıştı", 20, box, TextAnchor::UpperLeft).glyphs.size(), 7u) << "Turkish letters";
}

TEST(FontTest, AnAtlasHoldsEveryGlyphWholeOnOneBytePerPixel) {
  // Sheets end below their lowest glyph, at a power of two of rows: a glyph cut off there would
  // reach past the sheet's bottom, and a glyph's last row of coverage would be lost.
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_NE(font, nullptr);
  for (int size : {1, 14, 48, 120, 256}) {
    SCOPED_TRACE(size);
    const Font::Atlas& atlas = font->AtlasFor(size);
    ASSERT_TRUE(atlas.texture);
    EXPECT_EQ(atlas.texture->PixelFormat(), Texture::Format::Coverage8);
    const float rows = static_cast<float>(atlas.texture->Height());
    float lowest = 0;
    for (const auto& [code, glyph] : atlas.glyphs) {
      EXPECT_LE(glyph.uvMax.y, 1.0f) << static_cast<std::uint32_t>(code);
      // Texture coordinates run from 0 to 1, so multiplying by the row count gives the glyph's
      // bottom edge in pixels.
      lowest = std::max(lowest, glyph.uvMax.y * rows);
    }
    EXPECT_GE(rows, lowest) << "the lowest glyph fits";
    // The 2 leaves room for padding around the glyphs. With the lowest glyph ending at row 63, 128
    // rows pass, being under 130, while 256 fail.
    EXPECT_LT(rows, 2 * (lowest + 2)) << "and no more rows than the next power of two holds";
    const int height = atlas.texture->Height(), width = atlas.texture->Width();
    // A power of two shares no bit with the number below it: 128 & 127 is 0, but 96 & 95 is 64.
    EXPECT_EQ(height & (height - 1), 0) << height << " rows";
    EXPECT_EQ(width & (width - 1), 0) << width << " columns";
  }
}

TEST(FontTest, AnAtlasIsPaintedOnlyWhenReadAndLooksAsTheFontsOwnPackerPaintsIt) {
  const std::filesystem::path file = Assets::Find(Font::kDefaultFile, {Font::kSystemFile});
  ASSERT_FALSE(file.empty());
  std::string error;
  const std::shared_ptr<Font> font = Font::Load(file, error);
  ASSERT_NE(font, nullptr) << error;
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};

  for (int size : {9, 24, 61, 140}) {
    SCOPED_TRACE(size);
    const Font::Atlas& atlas = font->AtlasFor(size);
    ASSERT_TRUE(atlas.texture);
    const Texture& sheet = *atlas.texture;
    const auto laidOut = font->LayOut("Pack 1, 2 ÇŞ€", size, {0, 0, 2000, 400}, TextAnchor::UpperLeft);
    EXPECT_EQ(laidOut.glyphs.size(), 10u) << "every letter but the spaces";
    EXPECT_EQ(sheet.HeldBytes(), 0u) << "laying text out paints nothing";

    // stb's own packing and painting of the same glyphs, on the smallest power-of-two sheet.
    std::vector<int> codes;
    for (const auto& [code, glyph] : atlas.glyphs) codes.push_back(static_cast<int>(code));
    // packed[i] will describe codes[i], so the order is settled here and must not change
    // afterwards.
    std::sort(codes.begin(), codes.end());
    std::vector<stbtt_packedchar> packed(codes.size());
    std::vector<unsigned char> reference;
    int width = 128, height = 128;
    // Every attempt starts over with a cleared buffer and a new context, since a failed packing
    // leaves nothing usable for a larger sheet.
    for (bool fitted = false; !fitted;) {
      reference.assign(static_cast<std::size_t>(width * height), 0);
      stbtt_pack_context context{};
      ASSERT_EQ(stbtt_PackBegin(&context, reference.data(), width, height, 0, 1, nullptr), 1);
      stbtt_pack_range range{};
      // The macro negates the size, which tells stb to scale by the em square instead of by the
      // height from ascent to descent.
      range.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
      range.array_of_unicode_codepoints = codes.data();
      range.num_chars = static_cast<int>(codes.size());
      range.chardata_for_range = packed.data();
      fitted = stbtt_PackFontRanges(&context, bytes.data(), 0, &range, 1) != 0;
      stbtt_PackEnd(&context);
      // The smaller side doubles, width first on a tie: 128x128, 256x128, 256x256, 512x256.
      if (!fitted) (width <= height ? width : height) *= 2;
    }
    ASSERT_EQ(sheet.Width(), width);
    // The font's sheet may be shorter than the reference because its unused bottom rows are cut
    // off. Vertical coordinates below are therefore scaled by the sheet's own height, not the
    // reference's.
    ASSERT_LE(sheet.Height(), height);

    for (std::size_t i = 0; i < codes.size(); ++i) {
      const Font::Glyph& glyph = atlas.glyphs.at(static_cast<char32_t>(codes[i]));
      const stbtt_packedchar& c = packed[i];
      SCOPED_TRACE(codes[i]);
      EXPECT_EQ(glyph.offsetMin, glm::vec2(c.xoff, c.yoff));
      EXPECT_EQ(glyph.offsetMax, glm::vec2(c.xoff2, c.yoff2));
      EXPECT_EQ(glyph.advance, c.xadvance);
      // Exact comparison works because width is a power of two, and scaling a float by one does
      // not round.
      EXPECT_EQ(glyph.uvMin.x * static_cast<float>(width), static_cast<float>(c.x0));
      EXPECT_EQ(std::lround(glyph.uvMax.y * static_cast<float>(sheet.Height())), c.y1);
    }
    // Counting mismatches gives one failure for a bad sheet instead of one for each pixel.
    std::size_t differing = 0;
    for (int y = 0; y < sheet.Height(); ++y) {
      for (int x = 0; x < width; ++x) {
        differing += sheet.Pixel(x, y).a != reference[static_cast<std::size_t>(y * width + x)] ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0u);
    // The pixel reads above have painted the sheet, which now holds one byte per pixel.
    EXPECT_EQ(sheet.HeldBytes(), static_cast<std::size_t>(width * sheet.Height()));
    sheet.ReleasePixels();
    EXPECT_EQ(sheet.HeldBytes(), 0u);
  }
}

TEST(FontTest, LetteringIntoAPictureLooksAsTheAtlasDrawsItWithoutPaintingTheAtlas) {
  std::string error;
  const std::shared_ptr<Font> font = Font::Load(Assets::Find(Font::kDefaultFile, {Font::kSystemFile}), error);
  ASSERT_NE(font, nullptr) << error;
  constexpr int kWidth = 180, kHeight = 90, kSize = 57;
  const glm::vec4 color{1.0f, 0.9f, 0.47f, 0.8f};
  const Rect plate{0, 0, kWidth, kHeight};
  const std::string text = "Ağ 12\n€";
  // All four channels start at 40, alpha included, so the blend has a visible background to mix
  // with.
  std::vector<std::uint8_t> picture(kWidth * kHeight * 4, 40);
  std::vector<std::uint8_t> reference = picture;
  font->DrawInto(picture, kWidth, kHeight, text, kSize, plate, TextAnchor::MiddleCenter, color);
  const Texture& sheet = *font->AtlasFor(kSize).texture;
  EXPECT_EQ(sheet.HeldBytes(), 0u) << "the atlas was not painted";

  // The same lettering blended from the atlas's own coverage.
  const Font::Layout layout = font->LayOut(text, kSize, plate, TextAnchor::MiddleCenter);
  // A, ğ, 1, 2 and € are placed; the space and the line break yield no glyph.
  ASSERT_EQ(layout.glyphs.size(), 5u);
  for (const Font::PlacedGlyph& glyph : layout.glyphs) {
    // Turns the glyph's corner back into whole sheet pixels. The quad is then walked pixel for
    // pixel from there, without scaling.
    const int sheetX = static_cast<int>(std::lround(glyph.uvMin.x * static_cast<float>(sheet.Width())));
    const int sheetY = static_cast<int>(std::lround(glyph.uvMin.y * static_cast<float>(sheet.Height())));
    for (int y = 0; y < std::lround(glyph.quad.height); ++y) {
      for (int x = 0; x < std::lround(glyph.quad.width); ++x) {
        const int px = static_cast<int>(std::lround(glyph.quad.x)) + x;
        const int py = static_cast<int>(std::lround(glyph.quad.y)) + y;
        // Parts of a glyph outside the picture are skipped, which also keeps the index below in
        // range.
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
        const float alpha = color.a * static_cast<float>(sheet.Pixel(sheetX + x, sheetY + y).a) / 255.0f;
        std::uint8_t* p = &reference[static_cast<std::size_t>((py * kWidth + px) * 4)];
        for (int k = 0; k < 3; ++k) {
          // At full coverage alpha is 0.8, so red goes from 40 to 40 * 0.2 + 255 * 0.8 = 212.
          const float blended = static_cast<float>(p[k]) * (1 - alpha) + color[k] * 255.0f * alpha;
          p[k] = static_cast<std::uint8_t>(std::clamp(blended + 0.5f, 0.0f, 255.0f));
        }
        // Alpha is not blended but keeps the larger value: full coverage raises 40 to 204, and
        // faint edges leave it at 40.
        p[3] = static_cast<std::uint8_t>(std::max<float>(p[3], alpha * 255.0f));
      }
    }
  }
  EXPECT_TRUE(picture == reference);
  // Without this, the comparison above would also pass if neither picture had been touched.
  EXPECT_NE(picture, std::vector<std::uint8_t>(kWidth * kHeight * 4, 40)) << "something was lettered";
}

}  // namespace
}  // namespace platform
