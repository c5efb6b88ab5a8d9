/*
 * Both conversions read one shared table, so the text printed for a setting is also the text that
 * parses back to it.
 */
#include "platform/render/Antialiasing.h"

#include "platform/core/EnumNames.h"

namespace platform {
namespace {
constexpr EnumNames<Antialiasing, 3> kNames{{
    {Antialiasing::Off, "off"},
    {Antialiasing::X2, "2"},
    {Antialiasing::X4, "4"},
}};
}  // namespace

std::string_view AntialiasingName(Antialiasing antialiasing) { return kNames.Name(antialiasing); }

std::optional<Antialiasing> ParseAntialiasing(std::string_view name) { return kNames.Find(name); }

}  // namespace platform
