#pragma once

#include <vector>

#include "world/WavePalette.h"

namespace rollway {

/// The Playing scene's palette, one row per difficulty wave (`DifficultyWaves`), from a clear
/// morning through sunset to a night of green light; docs/look.md says how the rows are designed.
std::vector<WavePalette> WavePalettes();

}  // namespace rollway
