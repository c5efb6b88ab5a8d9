#pragma once

// The few C++20 library pieces that an older standard library lacks, supplied under their standard
// names, so the code is written once against the standard. The browser build's libc++ 13 lacks all
// four; g++'s libstdc++ 12 has them all, and there this header only includes the standard headers.
// Each gap is told by the library's own feature-test macro, never by the platform, and a library
// that gains the piece drops the stand-in by itself.

#include <version>

// Coroutines: libc++ 13 has them as the Coroutines TS, in std::experimental. The compiler looks for
// its traits in std first, so naming them there makes one set of types for both.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <bit>
#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#include <memory>
#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <type_traits>
namespace std {
/// Only the form the code uses: an array of `count` elements left unset.
template <class T>
requires is_unbounded_array_v<T> shared_ptr<T> make_shared_for_overwrite(size_t count) {
  return shared_ptr<T>(new remove_extent_t<T>[count]);
}
}  // namespace std
#endif

// Reading a floating-point number: libc++ 13 reads only integers with from_chars. The stand-in reads
// what from_chars reads in chars_format::general (an optional '-', digits with an optional point
// and exponent, "inf", "infinity" or "nan"; no space, no '+', no hexadecimal), through strtof and strtod
// in the "C" locale's rules, which the browser's C library always uses.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform::compat {
/// The stand-in for from_chars of a float or double (compiled everywhere, so the desktop's tests
/// hold it to the real one).
template <class T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const bool digitsOrPoint = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
  const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
  if (!digitsOrPoint && !word) return {first, std::errc::invalid_argument};
  // strtod reads hexadecimal after "0x"; from_chars in general format stops at the 'x'.
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = first != p ? T(-0.0) : T(0);
    return {p + 1, std::errc{}};
  }
  const std::string text(first, last);  // strtod needs a terminated string
  char* end = nullptr;
  errno = 0;
  T read{};
  if constexpr (std::is_same_v<T, float>) {
    read = std::strtof(text.c_str(), &end);
  } else {
    read = std::strtod(text.c_str(), &end);
  }
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  // Too large, or too small to be anything but zero: out of range, the value left as it was.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc{}};
}
}  // namespace platform::compat

#if !defined(__cpp_lib_to_chars)
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return platform::compat::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return platform::compat::FromCharsFloat(first, last, value);
}
}  // namespace std
#endif
