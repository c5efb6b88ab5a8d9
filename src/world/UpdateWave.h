#pragma once

#include <glm/vec3.hpp>

namespace rollway {

/// One difficulty wave: the values it writes into the game, the weights of the three template
/// groups while it lasts, and how many ordinary pieces follow its gate.
struct UpdateWave {
  glm::vec3 velocityContactPath{0, 0, 0};
  float rateRotate = 15;
  float speedBallAllow = 15;
  float path1Weight = 1;
  float path2Weight = 1;
  float path3Weight = 1;
  int spawnPaths = 30;
};

}  // namespace rollway
