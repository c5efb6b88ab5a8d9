#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
