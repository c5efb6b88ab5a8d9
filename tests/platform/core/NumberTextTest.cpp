/*
 * Pins down how text turns into numbers and back. ParseNumber is checked for its value, its
 * problem and the sentence Message builds from that problem; ParseValue must pass the same
 * refusals on through its error string. FormatFloat and FormatValue are then held to output that
 * parses back to an equal value. The tests share no state: most walk a table, and SCOPED_TRACE
 * puts the text of the failing row into the report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/NumberText.h"
#include "platform/core/Value.h"

namespace platform {
namespace {

TEST(NumberTextTest, WholeNumbersAreReadWithinTheirRangeAndSayWhyNot) {
  struct Case {
    const char* text;
    NumberProblem problem;
    std::int32_t value;
  };
  // The value column counts on refused rows too: a failed read must leave 0, not the digits read
  // so far. Surrounding whitespace and one plus sign are accepted, but 1e3 is refused although it
  // equals a whole number.
  const Case cases[] = {
      {"42", NumberProblem::None, 42},
      {" +7\t", NumberProblem::None, 7},
      {"-2147483648", NumberProblem::None, std::numeric_limits<std::int32_t>::min()},
      {"2147483647", NumberProblem::None, std::numeric_limits<std::int32_t>::max()},
      {"2147483648", NumberProblem::OutOfRange, 0},
      {"-99999999999999999999", NumberProblem::OutOfRange, 0},
      {"1.5", NumberProblem::NotANumber, 0},
      {"1e3", NumberProblem::NotANumber, 0},
      {"+-1", NumberProblem::NotANumber, 0},
      {"+", NumberProblem::NotANumber, 0},
      {"", NumberProblem::NotANumber, 0},
      {"12abc", NumberProblem::NotANumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = ParseNumber<std::int32_t>(c.text);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.value, c.value);
  }
  // Message is handed the name and the text again, and for a whole-number type it states the
  // limits of that type.
  EXPECT_EQ(ParseNumber<std::int32_t>("3000000000").Message("VALUE", "3000000000"),
            "VALUE is out of range (-2147483648 to 2147483647), got \"3000000000\"");
  EXPECT_EQ(ParseNumber<std::int32_t>("many").Message("N", "many"), "N must be a whole number, got \"many\"");
  // For an unsigned type a minus sign makes the text no number at all, rather than one out of
  // range.
  EXPECT_EQ(ParseNumber<std::uint64_t>("-1").problem, NumberProblem::NotANumber);
  // This is 2^64, one more than the type can hold.
  EXPECT_EQ(ParseNumber<std::uint64_t>("18446744073709551616").problem, NumberProblem::OutOfRange);
  // Bit masks in base 16, without a prefix.
  EXPECT_EQ(ParseNumber<std::uint32_t>("80000001", 16).value, 0x80000001u);
  // Nine hex digits make 2^32, the first value that no longer fits in 32 bits.
  EXPECT_EQ(ParseNumber<std::uint32_t>("100000000", 16).problem, NumberProblem::OutOfRange);
  EXPECT_EQ(ParseNumber<std::uint32_t>("0x10", 16).problem, NumberProblem::NotANumber);
}

TEST(NumberTextTest, DecimalsRefuseNaNInfinityAndWhatTheTypeCannotHold) {
  struct Case {
    const char* text;
    NumberProblem asFloat;
    NumberProblem asDouble;
  };
  // The two columns differ where only double has the reach: 1e39 is above float's maximum of about
  // 3.4e38, and 1e-50 is below its smallest denormal, about 1.4e-45. Such an underflow is refused,
  // not rounded to 0.
  const Case cases[] = {
      {"0.145", NumberProblem::None, NumberProblem::None},
      {"-2e3", NumberProblem::None, NumberProblem::None},
      {"nan", NumberProblem::NotFinite, NumberProblem::NotFinite},
      {"-NaN", NumberProblem::NotFinite, NumberProblem::NotFinite},
      {"inf", NumberProblem::NotFinite, NumberProblem::NotFinite},
      {"-infinity", NumberProblem::NotFinite, NumberProblem::NotFinite},
      {"1e39", NumberProblem::OutOfRange, NumberProblem::None},
      {"1e-50", NumberProblem::OutOfRange, NumberProblem::None},
      {"1e999", NumberProblem::OutOfRange, NumberProblem::OutOfRange},
      {"0x10", NumberProblem::NotANumber, NumberProblem::NotANumber},
      {"1,5", NumberProblem::NotANumber, NumberProblem::NotANumber},
      {"fast", NumberProblem::NotANumber, NumberProblem::NotANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber<float>(c.text).problem, c.asFloat);
    EXPECT_EQ(ParseNumber<double>(c.text).problem, c.asDouble);
  }
  EXPECT_EQ(ParseNumber<float>("nan").Message("S", "nan"), "S must be a finite number, got \"nan\"");
  // Unlike the whole-number message, this one gives no limits.
  EXPECT_EQ(ParseNumber<float>("1e39").Message("X", "1e39"), "X is out of range, got \"1e39\"");
}

TEST(NumberTextTest, ValuesOfEveryNumberKindRefuseNonFiniteNumbers) {
  std::string error;
  EXPECT_FALSE(ParseValue(ValueKind::Float, "nan", "RigidBody.mass", &error));
  EXPECT_EQ(error, "RigidBody.mass must be a finite number, got \"nan\"");
  // For a vector the error adds the component to the name and quotes that component's text alone,
  // not the whole input.
  EXPECT_FALSE(ParseValue(ValueKind::Vector3, "1, inf, 3", "Ball.offset", &error));
  EXPECT_EQ(error, "Ball.offset.y must be a finite number, got \"inf\"");
  EXPECT_FALSE(ParseValue(ValueKind::Vector2, "(1e39 2)", "FPSDisplay.resolution", &error));
  EXPECT_EQ(error, "FPSDisplay.resolution.x is out of range, got \"1e39\"");
  // 2^32 would wrap to 0 if it were narrowed to 32 bits without a range check.
  EXPECT_FALSE(ParseValue(ValueKind::Int, "4294967296", "count", &error));
  EXPECT_EQ(error, "count is out of range (-2147483648 to 2147483647), got \"4294967296\"");
}

TEST(NumberTextTest, DecimalsPrintPlainWithoutAnExponentAndReadBackExactly) {
  // Only the digits needed to recover the float are printed, and zeros fill the remaining places:
  // 123456789.0f is stored as 123456792 but prints as 123456790, which reads back to the same
  // float.
  const std::pair<float, const char*> cases[] = {
      {0.145f, "0.145"},
      {-0.0f, "0"},
      {1e-7f, "0.0000001"},
      {1.5e-5f, "0.000015"},
      {1e20f, "100000000000000000000"},
      {-1.25e17f, "-125000000000000000"},
      {123456789.0f, "123456790"},
      {std::numeric_limits<float>::max(), "340282350000000000000000000000000000000"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormatFloat(value), text);
    // Negative zero passes although its sign is lost in "0", because -0.0f and 0.0f compare equal.
    EXPECT_EQ(ParseNumber<float>(text).value, value);
  }
  // The smallest float there is, too: every digit written out, and it reads back.
  const float tiniest = std::numeric_limits<float>::denorm_min();
  const std::string written = FormatFloat(tiniest);
  EXPECT_EQ(written.find_first_of("eE"), std::string::npos) << written;
  EXPECT_EQ(ParseNumber<float>(written).value, tiniest) << written;
}

TEST(NumberTextTest, TextReadsBackAsWrittenAndTheEmptyTextIsTwoQuotes) {
  // Quotes that belong to the text must survive the trip, while the pair written for the empty
  // text must vanish on reading.
  for (const std::string text : {"", "hello world", "\"quoted\"", " "}) {
    SCOPED_TRACE(text);
    const std::string written = FormatValue(Value(text));
    EXPECT_FALSE(written.empty()) << "an answer that reads as nothing";
    const std::optional<Value> read = ParseValue(ValueKind::Text, written);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::get<std::string>(*read), text);
  }
  EXPECT_EQ(FormatValue(Value(std::string())), "\"\"");
}

}  // namespace
}  // namespace platform
