/*
 * Checks the text made for counts from a table that reaches both 32-bit limits; the minimum has no
 * positive counterpart to negate into.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/ShortCount.h"

namespace rollway {
namespace {

// Surplus digits are cut: 1,999,999 gives 1.9M, and 12,345,678 loses its decimal too.
TEST(ShortCountTest, AMillionAndMoreIsShortenedAndNeverRoundedUp) {
  const struct {
    std::int32_t count;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999'999, "999999"},
      {1'000'000, "1M"},
      {1'234'567, "1.2M"},
      {1'999'999, "1.9M"},
      {12'345'678, "12M"},
      {999'999'999, "999M"},
      {1'234'567'890, "1.2B"},
      {std::numeric_limits<std::int32_t>::max(), "2.1B"},
      {-42, "-42"},
      {-1'234'567, "-1.2M"},
      {std::numeric_limits<std::int32_t>::min(), "-2.1B"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortCount::Text(c.count), c.text) << c.count;
}

}  // namespace
}  // namespace rollway
