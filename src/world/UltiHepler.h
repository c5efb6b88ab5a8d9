#pragma once

#include <span>
#include <vector>

namespace rollway {

/// Weighted random choice: the index of one entry, with a chance proportional to its weight, or −1
/// when nothing can be chosen. Positive infinity wins at once (no draw); negative, NaN and zero
/// weights are never picked. Exactly one number is drawn from the global random source per call
/// that gets past the empty check and the infinity scan.
class UltiHepler {
 public:
  UltiHepler() = delete;

  /// List form; a null list counts as absent.
  static int GetRandomWeightedIndex(const std::vector<float>* weights);
  /// Array form.
  static int GetRandomWeightedIndex(std::span<const float> weights);
  /// The pick for a given draw `r` in [0, 1] over weights without an infinite entry: each positive
  /// weight owns the band (previous total, new total] of the normalised weights, in order.
  static int IndexForDraw(std::span<const float> weights, float r);
};

}  // namespace rollway
