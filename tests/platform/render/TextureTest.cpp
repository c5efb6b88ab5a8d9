/*
 * Pins down how many bytes a texture needs for its size and when its pixels come to exist: at once
 * for the plain forms, on the first read for the deferred ones. The deferred tests count paintings
 * through a captured local, which the painter refers to for as long as it can run. Captured log
 * lines outlast a test, so a test that counts them empties the log first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

TEST(TextureTest, PixelsMustFillTheSizeExactly) {
  Log::SetEcho(false);
  const TextureRef texture = Texture::Create("two", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(texture);
  // At four bytes a pixel, pixel (1, 0) starts at byte 4 and so reads 5, 6, 7, 8.
  EXPECT_EQ(texture->Pixel(1, 0), glm::u8vec4(5, 6, 7, 8));

  // A 2 × 2 texture needs 16 bytes and gets 4. The empty size is refused although its zero bytes
  // do match 0 × 1 × 4.
  EXPECT_EQ(Texture::Create("short", 2, 2, {1, 2, 3, 4}), nullptr);
  EXPECT_EQ(Texture::Create("empty", 0, 1, {}), nullptr);
}

TEST(TextureTest, CoverageKeepsOneBytePerPixelAndReadsAsWhite) {
  Log::SetEcho(false);
  const TextureRef texture = Texture::CreateCoverage("coverage", 3, 1, {0, 128, 255});
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->PixelFormat(), Texture::Format::Coverage8);
  EXPECT_EQ(texture->Pixels().size(), 3u);
  EXPECT_EQ(texture->Pixel(0, 0), glm::u8vec4(255, 255, 255, 0));
  EXPECT_EQ(texture->Pixel(1, 0), glm::u8vec4(255, 255, 255, 128));

  // Too many bytes are refused like too few: a 1 × 1 coverage texture takes exactly one.
  EXPECT_EQ(Texture::CreateCoverage("four bytes a pixel", 1, 1, {1, 2, 3, 4}), nullptr);
  EXPECT_EQ(Texture::CreateCoverage("empty", 1, 0, {}), nullptr);
}

TEST(TextureTest, ADeferredTextureIsPaintedWhenFirstReadFillsItsSizeAndIsPaintedAgainAfterLettingGo) {
  Log::SetEcho(false);
  Log::ClearCaptured();
  int painted = 0;
  const TextureRef texture = Texture::Deferred("later", 2, 1, [&painted] {
    ++painted;
    return std::vector<std::uint8_t>{1, 2, 3, 4};  // half the pixels it needs
  });
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(painted, 0);

  // This read runs the painter. Its 4 bytes fill the first pixel, and zeros make up the other half
  // of 2 × 1 × 4 = 8.
  EXPECT_EQ(texture->Pixel(0, 0), glm::u8vec4(1, 2, 3, 4));
  EXPECT_EQ(texture->Pixel(1, 0), glm::u8vec4(0, 0, 0, 0));
  EXPECT_EQ(texture->Pixels().size(), 8u);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(Log::TakeLines().size(), 1u);  // the short painting is an error

  texture->ReleasePixels();  // as the renderer does once it has uploaded them
  EXPECT_EQ(texture->HeldBytes(), 0u);
  EXPECT_EQ(texture->Pixel(0, 0), glm::u8vec4(1, 2, 3, 4)) << "painted again when read again";
  EXPECT_EQ(painted, 2);
  // The second painting is just as short, so its log lines are thrown away before another test
  // counts them.
  Log::TakeLines();
  EXPECT_EQ(Texture::Deferred("empty", 0, 1, [] { return std::vector<std::uint8_t>{}; }), nullptr);
}

TEST(TextureTest, ADeferredCoverageTextureIsPaintedWhenReadAndAgainAfterLettingGo) {
  Log::SetEcho(false);
  Log::TakeLines();
  int painted = 0;
  const TextureRef texture = Texture::DeferredCoverage("atlas", 2, 1, [&painted] {
    ++painted;
    return std::vector<std::uint8_t>{7, 9};
  });
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->PixelFormat(), Texture::Format::Coverage8);
  EXPECT_EQ(painted, 0) << "nothing is painted before it is read";
  EXPECT_EQ(texture->Pixel(1, 0).a, 9);
  EXPECT_EQ(texture->Pixel(0, 0).a, 7);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(texture->HeldBytes(), 2u);
  texture->ReleasePixels();
  EXPECT_EQ(texture->HeldBytes(), 0u) << "the memory itself is given back";
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(texture->Pixel(1, 0).a, 9);
  EXPECT_EQ(texture->Pixels().size(), 2u);
  EXPECT_EQ(painted, 2);

  // Given bytes have no painter to make them again, so letting them go would lose them.
  const TextureRef fixed = Texture::Create("fixed", 1, 1, {1, 2, 3, 4});
  fixed->ReleasePixels();
  EXPECT_EQ(fixed->Pixel(0, 0), glm::u8vec4(1, 2, 3, 4)) << "only a deferred texture lets go";

  const TextureRef shortPainting =
      Texture::DeferredCoverage("short", 2, 2, [] { return std::vector<std::uint8_t>(1, 5); });
  ASSERT_TRUE(shortPainting);
  EXPECT_EQ(shortPainting->Pixel(0, 0).a, 5);
  EXPECT_EQ(shortPainting->Pixel(1, 1).a, 0) << "padded with nothing";
  EXPECT_EQ(Log::TakeLines().size(), 1u);
  EXPECT_EQ(Texture::DeferredCoverage("empty", 2, 0, [] { return std::vector<std::uint8_t>{}; }), nullptr);
  Log::TakeLines();
}

}  // namespace
}  // namespace platform
