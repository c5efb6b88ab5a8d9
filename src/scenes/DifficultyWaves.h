#pragma once

#include <vector>

#include "world/UpdateWave.h"

namespace rollway {

/// The difficulty waves of the Playing scene, easy to hard: each lets harder groups of pieces in,
/// lengthens, swings more of the obstacles that may swing, and lets the ball land faster. The last
/// one holds for every gate after it.
std::vector<UpdateWave> DifficultyWaves();

}  // namespace rollway
