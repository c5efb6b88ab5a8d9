#pragma once

#include <cstdint>

namespace platform {

/// The global random source. Seeded once per run (`--seed`), so a run replays exactly.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  /// Uniform in [0, 1]; both 0 and 1 can come out.
  static float Value();
  /// Uniform in [min, max], both ends included. With max < min the ends swap roles.
  static float Range(float min, float max);
  /// Uniform whole number in [min, max): the upper end is excluded; `min` when max <= min.
  static int Range(int min, int max);
};

}  // namespace platform
