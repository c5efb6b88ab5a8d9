#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/core/Random.h"
#include "world/UltiHepler.h"

namespace rollway {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

TEST(UltiHeplerTest, EachPositiveWeightOwnsItsBandInOrder) {
  struct Case {
    std::vector<float> weights;
    float r;
    int expected;
  };
  const Case cases[] = {
      {{1, 1}, 0.5f, 0},  // a tie at the boundary goes to the lower index
      {{1, 1}, std::nextafter(0.5f, 1.0f), 1},
      {{1, 1}, 0.0f, 0},
      {{0, 0, 3}, 0.0f, 2},  // r = 0 gives the first positive entry
      {{0, 0, 0}, 0.3f, -1},
      {{-1, -2}, 0.3f, -1},
      {{2, -5, 2}, 0.5f, 0},  // the negative entry is left out of the sum
      {{2, -5, 2}, 0.51f, 2},
      {{kNaN, 3}, 0.0f, 1},
      {{kNaN, 3}, 1.0f, 1},
      {{7}, 1.0f, 0},
      {{-kInf, 1}, 0.7f, 1},
      {{0.1f, 0.2f, 0.7f}, 1.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "r = " << c.r << ", " << c.weights.size() << " weights");
    EXPECT_EQ(UltiHepler::IndexForDraw(c.weights, c.r), c.expected);
  }
}

/// The next draw of the global source, to tell whether a call drew a number.
float NextDrawAfterSeeding(std::uint64_t seed) {
  platform::Random::Seed(seed);
  return platform::Random::Value();
}

TEST(UltiHeplerTest, EmptyAndInfiniteInputsDrawNothing) {
  const float untouched = NextDrawAfterSeeding(11);
  struct Case {
    std::vector<float> weights;
    int expected;
    bool draws;
  };
  const Case cases[] = {
      {{}, -1, false},          {{1, kInf, kInf}, 1, false},
      {{kInf, kNaN}, 0, false}, {{0, 0}, -1, true},  // nothing positive: still one draw
      {{5}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.weights.size() << " weights");
    platform::Random::Seed(11);
    EXPECT_EQ(UltiHepler::GetRandomWeightedIndex(&c.weights), c.expected);
    EXPECT_EQ(UltiHepler::GetRandomWeightedIndex(std::span<const float>(c.weights)),
              c.expected);  // array form
    const bool drew = platform::Random::Value() != untouched;
    EXPECT_EQ(drew, c.draws);
  }
  EXPECT_EQ(UltiHepler::GetRandomWeightedIndex(static_cast<const std::vector<float>*>(nullptr)), -1);
}

TEST(UltiHeplerTest, PicksFollowTheWeights) {
  platform::Random::Seed(5);
  const std::vector<float> weights{1, 0, 3};
  std::map<int, int> picks;
  for (int i = 0; i < 8000; ++i) ++picks[UltiHepler::GetRandomWeightedIndex(&weights)];
  EXPECT_EQ(picks.count(1), 0u);
  EXPECT_EQ(picks.count(-1), 0u);
  EXPECT_NEAR(picks[2] / 8000.0, 0.75, 0.03);
}

}  // namespace
}  // namespace rollway
