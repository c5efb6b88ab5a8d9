/*
 * Feeds one list of texts to compat::FromCharsFloat and std::from_chars, as float and as double.
 * The library's answer is the expectation, so a new case needs only its input string.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "platform/core/StdCompat.h"

namespace platform {
namespace {

// The browser's standard library reads floating-point numbers through the stand-in; here, where the
// real from_chars exists, the two must agree on where they stop, the error and the value.
template <class T>
void ExpectSameAsFromChars(const std::string& text) {
  // Both start at 7 so that a refused read, which must not touch the value, can be told from one
  // that wrote 0.
  T real = T(7);
  T standIn = T(7);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const std::from_chars_result expected = std::from_chars(first, last, real, std::chars_format::general);
  const std::from_chars_result got = compat::FromCharsFloat(first, last, standIn);
  EXPECT_EQ(got.ptr - first, expected.ptr - first) << "\"" << text << "\"";
  EXPECT_EQ(got.ec, expected.ec) << "\"" << text << "\"";
  if (expected.ec == std::errc{} && real == real) {
    EXPECT_EQ(standIn, real) << "\"" << text << "\"";
  } else if (expected.ec == std::errc{}) {
    EXPECT_NE(standIn, standIn) << "\"" << text << "\" is not a number";
  } else {
    EXPECT_EQ(standIn, T(7)) << "\"" << text << "\": a refused read leaves the value";
  }
}

TEST(StdCompatTest, FloatReadingMatchesTheStandardLibrary) {
  // Some rows split the two types: 3.4028236e38 is just too large to round down to float's
  // maximum, yet fits in a double.
  const std::vector<std::string> texts = {
      "0",
      "-0",
      "1.5",
      "-2.25e3",
      ".5",
      "5.",
      "1e",
      "1e+",
      "1e-2x",
      "+1",
      " 1",
      "-",
      "",
      ".",
      "abc",
      "0x1p3",
      "0X10",
      "-0x",
      "inf",
      "-inf",
      "infinity",
      "INF",
      "nan",
      "-nan",
      "nan(12)",
      "1e39",
      "1e309",
      "-1e400",
      "1e-50",
      "1e-400",
      "3.4028236e38",
      "0.1",
      "123456789.123456789",
      "1_000",
      "7 ",
      "1..2",
      "--1",
      "1e5.5",
  };
  for (const std::string& text : texts) {
    ExpectSameAsFromChars<float>(text);
    ExpectSameAsFromChars<double>(text);
  }
}

}  // namespace
}  // namespace platform
