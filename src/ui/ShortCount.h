#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Label.h"

namespace rollway {

/// A count as a pill of the interface can hold it: in full below a million ("999999"), then in
/// millions or billions with at most one decimal ("1.2M", "12M", "2.1B"). The digits cut, never
/// round up: a player with 1999999 diamonds is not shown 2M.
struct ShortCount {
  static void Write(platform::Label& label, std::int32_t count);
  static std::string Text(std::int32_t count);
};

}  // namespace rollway
