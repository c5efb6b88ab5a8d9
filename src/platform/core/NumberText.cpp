/*
 * Turns text into numbers through `std::from_chars` and words the error when that fails.
 * `ParseNumber` trims, drops a plus sign, converts, then sorts the outcome into a `NumberProblem`;
 * `Message` later builds the sentence from that problem and the text the caller passes again,
 * since the result keeps no copy of it.
 */
#include "platform/core/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/StdCompat.h"  // from_chars of floating-point numbers

namespace platform {

// The result is a view into the caller's characters, so it must not outlive them; text of blanks
// alone comes back empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

template <class T>
NumberRead<T> ParseNumber(std::string_view text, int base) {
  // `from_chars` skips no leading blanks and takes no plus sign, so both go first. "+5" becomes
  // "5", while "+-1" keeps its plus and fails below.
  text = Trim(text);
  // A sign once: "+-1" is not a number.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  NumberRead<T> read;
  if (text.empty()) {
    read.problem = NumberProblem::NotANumber;
    return read;
  }
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(text.data(), text.data() + text.size(), read.value, std::chars_format::general);
  } else {
    result = std::from_chars(text.data(), text.data() + text.size(), read.value, base);
  }
  // The end pointer tells a number too large from one with trailing characters: for `int`,
  // "3000000000" is out of range, but "3000000000x" stops at the x and is not a number.
  if (result.ec == std::errc::result_out_of_range && result.ptr == text.data() + text.size()) {
    read.value = T{};
    read.problem = NumberProblem::OutOfRange;
  } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    read.value = T{};
    read.problem = NumberProblem::NotANumber;
  } else if constexpr (std::is_floating_point_v<T>) {
    // `from_chars` accepts "inf" and "nan" as floating-point text, so they arrive here as
    // successes.
    if (!std::isfinite(read.value)) {
      read.value = T{};
      read.problem = NumberProblem::NotFinite;
    }
  }
  return read;
}

template <class T>
std::string NumberRead<T>::Message(std::string_view what, std::string_view text) const {
  constexpr bool kWhole = std::is_integral_v<T>;
  switch (problem) {
    case NumberProblem::None:
      return {};
    case NumberProblem::NotANumber:
      return fmt::format("{} must be {}, got \"{}\"", what, kWhole ? "a whole number" : "a number", text);
    case NumberProblem::NotFinite:
      return fmt::format("{} must be a finite number, got \"{}\"", what, text);
    case NumberProblem::OutOfRange:
      if constexpr (kWhole) {
        return fmt::format("{} is out of range ({} to {}), got \"{}\"", what, std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::max(), text);
      } else {
        return fmt::format("{} is out of range, got \"{}\"", what, text);
      }
  }
  return {};
}

// The template bodies are visible only here, so a type without a line below compiles in callers
// but fails to link.
#define ROLLWAY_NUMBER_TYPE(T)                                  \
  template NumberRead<T> ParseNumber<T>(std::string_view, int); \
  template std::string NumberRead<T>::Message(std::string_view, std::string_view) const;
// The fundamental types, which the fixed-width ones (std::int32_t, std::uint64_t) name on every
// platform, whichever each names.
ROLLWAY_NUMBER_TYPE(int)
ROLLWAY_NUMBER_TYPE(long)
ROLLWAY_NUMBER_TYPE(long long)
ROLLWAY_NUMBER_TYPE(unsigned)
ROLLWAY_NUMBER_TYPE(unsigned long)
ROLLWAY_NUMBER_TYPE(unsigned long long)
ROLLWAY_NUMBER_TYPE(float)
ROLLWAY_NUMBER_TYPE(double)
#undef ROLLWAY_NUMBER_TYPE

}  // namespace platform
