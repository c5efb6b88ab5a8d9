#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/ui/Font.h"
#include "support/TempDirectory.h"

namespace platform {
namespace {

TEST(FontTest, AFileThatIsNoFontIsRefusedWithItsName) {
  rollway::testing::TempDirectory directory;
  const std::filesystem::path garbage = directory.Path() / "garbage.ttf";
  std::ofstream(garbage) << "not a font at all";
  const std::filesystem::path empty = directory.Path() / "empty.ttf";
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
  ASSERT_EQ(missing.glyphs.size(), 1u);
  EXPECT_EQ(missing.glyphs[0].uvMin, question.glyphs[0].uvMin);
  EXPECT_EQ(font->LayOut("a\xff\xfe"
                         "b\xc3",
                         20, box, TextAnchor::UpperLeft)
                .glyphs.size(),
            5u);
  EXPECT_EQ(font->LayOut("Çalıştı", 20, box, TextAnchor::UpperLeft).glyphs.size(), 7u) << "Turkish letters";
}

TEST(FontTest, AnAtlasHoldsEveryGlyphWholeOnOneBytePerPixel) {
  // Sheets end below their lowest glyph: a glyph cut off there would reach past the sheet's bottom,
  // and a glyph's last row of coverage would be lost.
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
      lowest = std::max(lowest, glyph.uvMax.y * rows);
    }
    EXPECT_GE(rows, lowest) << "the lowest glyph fits";
    EXPECT_LE(rows, lowest + 2) << "and nothing but padding is kept below it";
  }
}

}  // namespace
}  // namespace platform
