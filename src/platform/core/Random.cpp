#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {

// 2^24 + 1 equally likely steps: exact in a float, and both ends reachable.
constexpr std::uint32_t kSteps = 1u << 24;

std::mt19937_64& Engine() {
  static std::mt19937_64 engine(5489u);
  return engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
  std::uniform_int_distribution<std::uint32_t> step(0, kSteps);
  return static_cast<float>(step(Engine())) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
  const float value = min + (max - min) * Value();
  // Rounding must not step outside the range.
  const float low = min < max ? min : max;
  const float high = min < max ? max : min;
  return value < low ? low : (value > high ? high : value);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
  return static_cast<int>(pick(Engine()));
}

}  // namespace platform
