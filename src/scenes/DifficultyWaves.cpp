/*
 * A fixed table of six waves, built afresh and returned by value on each call, so a caller may
 * alter its copy without touching another's.
 */
#include "scenes/DifficultyWaves.h"

namespace rollway {

// The order of the entries is the order of difficulty. From one to the next the forward speed (z)
// rises by 1, rateRotate by 5 and spawnPaths by 2; speedBallAllow stays 3 above the forward speed
// throughout, 14 against 11 at first.
std::vector<UpdateWave> DifficultyWaves() {
  return {
      {.velocityContactPath = {0, -2, 11},
       .rateRotate = 10,
       .speedBallAllow = 14,
       .path1Weight = 1.0f,
       .path2Weight = 0,
       .path3Weight = 0,
       .spawnPaths = 6},
      {.velocityContactPath = {0, -2, 12},
       .rateRotate = 15,
       .speedBallAllow = 15,
       .path1Weight = 1.0f,
       .path2Weight = 0.5f,
       .path3Weight = 0,
       .spawnPaths = 8},
      {.velocityContactPath = {0, -2.5f, 13},
       .rateRotate = 20,
       .speedBallAllow = 16,
       .path1Weight = 0.6f,
       .path2Weight = 1.0f,
       .path3Weight = 0.2f,
       .spawnPaths = 10},
      {.velocityContactPath = {0, -2.5f, 14},
       .rateRotate = 25,
       .speedBallAllow = 17,
       .path1Weight = 0.4f,
       .path2Weight = 1.0f,
       .path3Weight = 0.5f,
       .spawnPaths = 12},
      {.velocityContactPath = {0, -3, 15},
       .rateRotate = 30,
       .speedBallAllow = 18,
       .path1Weight = 0.2f,
       .path2Weight = 0.8f,
       .path3Weight = 1.0f,
       .spawnPaths = 14},
      {.velocityContactPath = {0, -3, 16},
       .rateRotate = 35,
       .speedBallAllow = 19,
       .path1Weight = 0.1f,
       .path2Weight = 0.6f,
       .path3Weight = 1.0f,
       .spawnPaths = 16},
  };
}

}  // namespace rollway
