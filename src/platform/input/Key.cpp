#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Left",   "Right", "Up",    "Down",      "A",   "D", "S",        "W",        "R",
    "Escape", "Space", "Enter", "Backspace", "Tab", "P", "GamepadA", "GamepadB", "GamepadStart",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (SameIgnoringCase(kNames[static_cast<std::size_t>(i)], name)) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace platform
