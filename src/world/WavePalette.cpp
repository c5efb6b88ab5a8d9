/*
 * Blends two palettes through `EachColor`; a colour left out of that list would stay black in the
 * result.
 */
#include "world/WavePalette.h"

#include <glm/common.hpp>

namespace rollway {

WavePalette WavePalette::Mix(const WavePalette& from, const WavePalette& to, float t) {
  WavePalette mixed;
  EachColor([&](const char*, glm::vec3 WavePalette::*color) {
    mixed.*color = glm::mix(from.*color, to.*color, t);
  });
  return mixed;
}

}  // namespace rollway
