/*
 * Formats a signed 32-bit count in one helper that both entry points share, so a label and a
 * string show the same text: Write passes the label a view of the buffer, Text copies it out.
 */
#include "ui/ShortCount.h"

#include <fmt/format.h>

#include <iterator>

namespace rollway {
namespace {

/// Writes the short form into `out`, a buffer on the stack: the HUD writes it every frame.
void Format(fmt::memory_buffer& out, std::int32_t count) {
  // Widened before the sign is dropped, since 2147483648, the lowest count negated, does not fit
  // in 32 bits.
  const std::int64_t value = count;
  const std::uint64_t size = static_cast<std::uint64_t>(value < 0 ? -value : value);
  if (size < 1'000'000) {
    fmt::format_to(std::back_inserter(out), "{}", value);
    return;
  }
  const std::uint64_t unit = size >= 1'000'000'000 ? 1'000'000'000 : 1'000'000;
  const char suffix = unit == 1'000'000 ? 'M' : 'B';
  const std::uint64_t whole = size / unit;
  // Both divisions cut: 1999999 leaves 999999, which over 100000 gives 9, so "1.9M"; 1050000 gives
  // 0 and shows "1M".
  const std::uint64_t tenth = size % unit / (unit / 10);
  const char* sign = value < 0 ? "-" : "";
  if (whole < 10 && tenth > 0) {
    fmt::format_to(std::back_inserter(out), "{}{}.{}{}", sign, whole, tenth, suffix);
  } else {
    fmt::format_to(std::back_inserter(out), "{}{}{}", sign, whole, suffix);
  }
}

}  // namespace

void ShortCount::Write(platform::Label& label, std::int32_t count) {
  fmt::memory_buffer text;
  Format(text, count);
  label.SetText(std::string_view(text.data(), text.size()));
}

std::string ShortCount::Text(std::int32_t count) {
  fmt::memory_buffer text;
  Format(text, count);
  return fmt::to_string(text);
}

}  // namespace rollway
