#include "platform/render/Antialiasing.h"

namespace platform {

std::string_view AntialiasingName(Antialiasing antialiasing) {
  switch (antialiasing) {
    case Antialiasing::X2:
      return "2";
    case Antialiasing::X4:
      return "4";
    case Antialiasing::Off:
      break;
  }
  return "off";
}

std::optional<Antialiasing> ParseAntialiasing(std::string_view name) {
  for (Antialiasing value : {Antialiasing::Off, Antialiasing::X2, Antialiasing::X4}) {
    if (name == AntialiasingName(value)) return value;
  }
  return std::nullopt;
}

}  // namespace platform
