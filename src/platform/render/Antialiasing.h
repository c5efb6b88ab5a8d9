#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// How the edges of the world are smoothed: not at all, or by multisampling with 2 or 4 samples a
/// pixel. The value is the sample count.
enum class Antialiasing { Off = 0, X2 = 2, X4 = 4 };

/// "off", "2" or "4": what the command line and the console take and print.
std::string_view AntialiasingName(Antialiasing antialiasing);
/// The setting named `name` ("off", "2", "4"), or none.
std::optional<Antialiasing> ParseAntialiasing(std::string_view name);

}  // namespace platform
