/*
 * Turns a `Value` into text and text back into a `Value` of a requested kind, with one spelling
 * shared by both directions. `FormatValue` visits the alternative held and sends each decimal,
 * alone or inside a vector, through `FormatFloat`. `ParseValue` switches on the kind, leaves
 * numbers to `ParseNumber` and vectors to `ParseVector`, and answers with nothing plus a message
 * when the text does not fit. No state is kept between calls.
 */
#include "platform/core/Value.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/NumberText.h"

namespace platform {
namespace {

/// Two or three decimals ("1,2,3", "(1 2 3)", "(1, 2, 3)"), each finite and in range.
template <glm::length_t N>
std::optional<glm::vec<N, float>> ParseVector(std::string_view text, std::string_view what,
                                              std::string* error) {
  static constexpr const char* kNames[] = {"x", "y", "z"};
  auto fail = [&](std::string message) -> std::optional<glm::vec<N, float>> {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
  };
  const std::string_view whole = text;
  text = Trim(text);
  // A lone "(" does not also end in ")", so the text has at least two characters here and `size()
  // - 2` cannot wrap.
  if (!text.empty() && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Comma and space both separate, so "1, 2" gives "1", an empty piece between the two separators,
  // and "2"; empty pieces are dropped. At the last piece `end` is the size, and `start` one past
  // it ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(", ", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = Trim(text.substr(start, end - start));
    if (!piece.empty()) pieces.push_back(piece);
    start = end + 1;
  }
  // Checked before any number is read, because the loop below indexes `pieces` up to N - 1. The
  // message quotes `whole`, the text as it stood before trimming.
  if (pieces.size() != static_cast<std::size_t>(N)) {
    return fail(fmt::format("{} takes {}, got \"{}\"", what,
                            KindName(N == 2 ? ValueKind::Vector2 : ValueKind::Vector3), whole));
  }
  glm::vec<N, float> vector{};
  for (glm::length_t i = 0; i < N; ++i) {
    const NumberRead<float> read = ParseNumber<float>(pieces[static_cast<std::size_t>(i)]);
    if (!read)
      return fail(read.Message(fmt::format("{}.{}", what, kNames[i]), pieces[static_cast<std::size_t>(i)]));
    vector[i] = read.value;
  }
  return vector;
}

}  // namespace

// Holds only while `ValueKind` lists its kinds in the order of the alternatives of `Value`: a
// `glm::vec2` has index 4, which is `Vector2`. Change the two lists together.
ValueKind KindOf(const Value& value) { return static_cast<ValueKind>(value.index()); }

// The phrases are worded to follow "takes" in the error messages of this file.
const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool:
      return "true or false";
    case ValueKind::Int:
      return "a whole number";
    case ValueKind::Float:
      return "a number";
    case ValueKind::Text:
      return "text";
    case ValueKind::Vector2:
      return "(x, y)";
    case ValueKind::Vector3:
      return "(x, y, z)";
    case ValueKind::Object:
      return "an object path";
  }
  return "a value";
}

std::string FormatFloat(float value) {
  if (value == 0) return "0";  // no "-0"
  if (!std::isfinite(value)) return fmt::format("{}", value);
  // The shortest digits that read back exactly, then written out without an exponent.
  const std::string shortest = fmt::format("{}", value);
  const std::size_t e = shortest.find('e');
  if (e == std::string::npos) return shortest;
  std::string_view mantissa(shortest.data(), e);
  const bool negative = mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  // `stoi` accepts the sign and leading zeros of an exponent, so "-07" gives -7.
  const int exponent = std::stoi(shortest.substr(e + 1));
  std::string digits;
  int pointAt = 0;  // digits before the decimal point in the mantissa
  bool seenPoint = false;
  for (char c : mantissa) {
    if (c == '.') {
      seenPoint = true;
    } else {
      digits += c;
      if (!seenPoint) ++pointAt;
    }
  }
  // Applies the exponent by moving the point. "1.5e-07" has digits "15" and 1 - 7 = -6, so six
  // zeros follow "0.", giving "0.00000015". "1e+20" has 1 + 20 = 21, so 20 zeros follow the "1".
  pointAt += exponent;
  std::string plain = negative ? "-" : "";
  if (pointAt <= 0) {
    plain += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
    plain += digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    // The point falls among the digits: "125" with `pointAt` 2 becomes "12.5".
    plain += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
             digits.substr(static_cast<std::size_t>(pointAt));
  }
  return plain;
}

std::string FormatValue(const Value& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return FormatFloat(v); }
    // An empty answer would read as none at all.
    std::string operator()(const std::string& v) const { return v.empty() ? "\"\"" : v; }
    std::string operator()(const glm::vec2& v) const {
      return fmt::format("({}, {})", FormatFloat(v.x), FormatFloat(v.y));
    }
    std::string operator()(const glm::vec3& v) const {
      return fmt::format("({}, {}, {})", FormatFloat(v.x), FormatFloat(v.y), FormatFloat(v.z));
    }
    // Without this overload a pointer would convert to `bool` and print as "true" or "false". The
    // object must still be alive, since its path is asked for here.
    std::string operator()(GameObject* v) const { return v == nullptr ? "none" : v->Path(); }
  };
  return std::visit(Visitor{}, value);
}

// On success the result holds the alternative that belongs to `kind`, and `error` is left as it
// was.
std::optional<Value> ParseValue(ValueKind kind, std::string_view text, std::string_view what,
                                std::string* error) {
  auto fail = [&](std::string message) -> std::optional<Value> {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
  };
  switch (kind) {
    case ValueKind::Bool: {
      // Only these four spellings count, and case matters: "True" is refused.
      const std::string_view word = Trim(text);
      if (word == "true" || word == "1") return Value(true);
      if (word == "false" || word == "0") return Value(false);
      return fail(fmt::format("{} must be true or false, got \"{}\"", what, text));
    }
    case ValueKind::Int: {
      const NumberRead<std::int32_t> read = ParseNumber<std::int32_t>(text);
      if (!read) return fail(read.Message(what, text));
      return Value(read.value);
    }
    case ValueKind::Float: {
      const NumberRead<float> read = ParseNumber<float>(text);
      if (!read) return fail(read.Message(what, text));
      return Value(read.value);
    }
    // Text is not trimmed, so spaces at either end are part of the value, and this kind cannot
    // fail.
    case ValueKind::Text:
      // `""` is the empty text, written as `FormatValue` writes it.
      return Value(text == "\"\"" ? std::string() : std::string(text));
    case ValueKind::Vector2: {
      auto vector = ParseVector<2>(text, what, error);
      // `ParseVector` has already filled `error`, so only the empty answer is passed on.
      if (!vector) return std::nullopt;
      return Value(*vector);
    }
    case ValueKind::Vector3: {
      auto vector = ParseVector<3>(text, what, error);
      if (!vector) return std::nullopt;
      return Value(*vector);
    }
    case ValueKind::Object:
      return fail(fmt::format("{} takes an object path, which the caller looks up", what));
  }
  return fail(fmt::format("{} takes {}", what, KindName(kind)));
}

}  // namespace platform
