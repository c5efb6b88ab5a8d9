#include "world/UltiHepler.h"

#include <cmath>
#include <limits>

#include "platform/core/Random.h"

namespace rollway {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

int UltiHepler::GetRandomWeightedIndex(const std::vector<float>* weights) {
  if (weights == nullptr) return -1;
  return GetRandomWeightedIndex(std::span<const float>(*weights));
}

int UltiHepler::GetRandomWeightedIndex(std::span<const float> weights) {
  if (weights.empty()) return -1;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] == kInfinity) return static_cast<int>(i);
  }
  return IndexForDraw(weights, platform::Random::Value());
}

int UltiHepler::IndexForDraw(std::span<const float> weights, float r) {
  float sum = 0;
  for (float w : weights) {
    if (w == kInfinity) return -1;  // callers return the infinite entry before drawing
    if (w >= 0 && !std::isnan(w)) sum += w;
  }
  float acc = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const float w = weights[i];
    if (!(w > 0)) continue;  // zero, negative and NaN own no band
    acc += w / sum;
    if (r <= acc) return static_cast<int>(i);
  }
  // Only when the float sum of the bands ends just below r (r = 1, say), or nothing is positive.
  return -1;
}

}  // namespace rollway
