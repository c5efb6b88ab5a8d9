/*
 * Checks that reseeding restarts the random sequence and that draws keep to their limits. The
 * generator is reached through static calls, so each test seeds it first to be repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace platform {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random::Seed(42);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
  Random::Seed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), first[i]);
}

TEST(RandomTest, ValueReachesBothEndsOfZeroToOne) {
  // Deterministic for the seed: the search either always finds both ends or never does.
  Random::Seed(7);
  bool sawZero = false;
  bool sawOne = false;
  // The loop ends once both ends have appeared; the cap only bounds a search that would otherwise
  // run forever.
  for (long i = 0; i < 400'000'000L && !(sawZero && sawOne); ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero = sawZero || v == 0.0f;
    sawOne = sawOne || v == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

TEST(RandomTest, RangesIncludeTheirEndsForFloatsAndExcludeTheUpperEndForInts) {
  Random::Seed(3);
  std::set<int> ints;
  for (int i = 0; i < 1000; ++i) {
    ints.insert(Random::Range(0, 3));
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With no integer to choose from, the first argument comes back, even when the ends are
  // reversed.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
  // Reversed float ends still span the same interval, unlike the integer case.
  const float swapped = Random::Range(3.0f, 1.0f);
  EXPECT_GE(swapped, 1.0f);
  EXPECT_LE(swapped, 3.0f);
}

}  // namespace
}  // namespace platform
