#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The text without the spaces and tabs at either end: the one trim of everything that reads values.
std::string_view Trim(std::string_view text);

/// Why a text is not a number of the kind asked for.
enum class NumberProblem {
  None,
  /// Not a number at all ("abc", "", "1.5" for a whole number, "1x").
  NotANumber,
  /// NaN or an infinity, which no setting or argument of the game takes.
  NotFinite,
  /// A number beyond what the type holds ("3000000000" for a 32-bit whole number, "1e39" for a float).
  OutOfRange,
};

/// What reading a number gave: the value, or the problem.
template <class T>
struct NumberRead {
  T value{};
  NumberProblem problem = NumberProblem::None;

  explicit operator bool() const { return problem == NumberProblem::None; }
  /// The error message naming `what` was read and the text: `N must be a whole number, got "x"`,
  /// `VALUE is out of range (-2147483648 to 2147483647), got "3000000000"`, `S must be a finite
  /// number, got "nan"`.
  std::string Message(std::string_view what, std::string_view text) const;
};

/// Reads a number that is the whole text (apart from spaces and tabs around it and a leading `+`):
/// whole numbers in decimal for the integer types, decimals with an optional exponent for `float`
/// and `double`. NaN and infinities are refused, and so is anything the type cannot hold (a
/// decimal too small to be told from zero is out of range too, not read as 0). Whole numbers may be
/// read in another `base` (16 for bit masks, written without a prefix); decimals are always base 10.
/// Defined for `int`, `long`, `long long`, their unsigned kinds, `float` and `double`.
template <class T>
NumberRead<T> ParseNumber(std::string_view text, int base = 10);

/// The same as an optional, for readers that give their own message.
template <class T>
std::optional<T> ParseNumberOrNothing(std::string_view text) {
  const NumberRead<T> read = ParseNumber<T>(text);
  return read ? std::optional<T>(read.value) : std::nullopt;
}

}  // namespace platform
