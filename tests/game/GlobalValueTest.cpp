/*
 * Checks the saved values of the game against the preferences that hold them: defaults, keys,
 * limits and what survives a restart or a load. The accessors and the raw store work on the same
 * data, so a test writes through one and reads through the other. Counts are kept from zero to the
 * largest 32-bit number, both when they are read and when they are changed. The last test deals
 * with the settings object, which lives in the scene and not in the store.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "game/SetupGameValue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

class GlobalValueTest : public ::testing::Test {
 protected:
  platform::Preferences& Store() { return *world.Engine().GetPreferences(); }
  testing::TestWorld world;
};

// Ball 0 is the one picked from the start, yet it does not count as unlocked, so code that asks
// for ownership has to treat it on its own.
TEST_F(GlobalValueTest, AFreshInstallationHasTheDefaults) {
  EXPECT_EQ(GlobalValue::StoreDiamond(), 100);
  EXPECT_EQ(GlobalValue::BestDistance(), 0);
  EXPECT_EQ(GlobalValue::StoreMagnet(), 2);
  EXPECT_EQ(GlobalValue::StoreShield(), 2);
  EXPECT_EQ(GlobalValue::StoreX2(), 2);
  EXPECT_EQ(GlobalValue::ballPickedID(), 0);
  EXPECT_FALSE(GlobalValue::isBallUnlocked(0));
}

TEST_F(GlobalValueTest, ACountChangedByAnAmountStopsAtItsLimitsInsteadOfWrapping) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t stored;
    std::int32_t change;
    std::int32_t after;
  };
  // A count is changed from its value in its domain, and the result stays there: from zero up to
  // the largest 32-bit count.
  const Case cases[] = {
      {100, 1, 101},     {100, -500, 0},  {kMax - 1, 2, kMax}, {kMax, 200, kMax},
      {kMin + 1, -2, 0}, {kMin, kMin, 0}, {kMax, kMin, 0},     {-7, 1, 1},
  };
  // The keys as stored files hold them.
  void (*const adders[])(std::int32_t) = {
      GlobalValue::AddStoreDiamond,
      [](std::int32_t n) { GlobalValue::AddPowerUpStock(PowerUpKind::Magnet, n); },
      [](std::int32_t n) { GlobalValue::AddPowerUpStock(PowerUpKind::Shield, n); },
      [](std::int32_t n) { GlobalValue::AddPowerUpStock(PowerUpKind::X2, n); }};
  // Goes with the adders by position, so a new count needs an entry at the same place in both
  // lists.
  const char* const keys[] = {"Diamond", "StoreMagnet", "StoreShield", "StoreX2"};
  // The stored value is brought into its domain before the change: -7 counts as 0, so adding 1
  // gives 1 and not -6. Adding 2 to the largest count but one would wrap in 32 bits and stops at
  // the largest instead.
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      SCOPED_TRACE(::testing::Message() << keys[i] << " " << c.stored << " + " << c.change);
      ASSERT_TRUE(Store().SetInt(keys[i], c.stored));
      adders[i](c.change);
      // Looks at the raw value, as the accessor would correct a bad one while reading and hide
      // that it had been stored.
      EXPECT_EQ(Store().Find(keys[i]), c.after);
    }
  }
  // Spending is the same change the other way, down to the lowest price there is.
  const Case spends[] = {{500, 500, 0}, {300, 500, 0}, {kMin + 1, 2, 0}, {0, kMin, kMax}, {-1, kMin, kMax}};
  // The lowest 32-bit number has no positive counterpart in 32 bits, so a price cannot simply be
  // negated and added. Taking it from 0 gives 2147483648, one more than fits, and the count stops
  // at the largest.
  for (const Case& c : spends) {
    SCOPED_TRACE(::testing::Message() << c.stored << " - " << c.change);
    ASSERT_TRUE(Store().SetInt("Diamond", c.stored));
    GlobalValue::SpendStoreDiamond(c.change);
    EXPECT_EQ(Store().Find("Diamond"), c.after);
  }
  // A missing count starts from its default.
  ASSERT_TRUE(Store().DeleteAll());
  // With no key stored, the sum starts from the default of 100 and not from zero.
  GlobalValue::AddStoreDiamond(5);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 105);
}

// The values all differ, so two accessors that shared or swapped a key would show up.
TEST_F(GlobalValueTest, EachAccessorUsesItsOwnKey) {
  GlobalValue::SetStoreDiamond(7);
  GlobalValue::SetBestDistance(321);
  GlobalValue::SetStoreMagnet(0);
  GlobalValue::SetStoreShield(5);
  GlobalValue::SetStoreX2(1);
  GlobalValue::SetBallPickedID(4);
  EXPECT_EQ(Store().Find("Diamond"), 7);
  EXPECT_EQ(Store().Find("BestDistance"), 321);
  EXPECT_EQ(Store().Find("StoreMagnet"), 0);
  EXPECT_EQ(Store().Find("StoreShield"), 5);
  EXPECT_EQ(Store().Find("StoreX2"), 1);
  EXPECT_EQ(Store().Find("ballPickedID"), 4);
}

// A stored value of the right type but out of its domain is read in it, with one log line for the
// value however often it is read, and never shown as it is.
TEST_F(GlobalValueTest, AStoredValueOutOfItsDomainIsReadInIt) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* key;
    std::int32_t (*read)();
    std::int32_t stored;
    std::int32_t read_as;
  };
  const Case cases[] = {
      {"Diamond", GlobalValue::StoreDiamond, kMin, 0},
      {"Diamond", GlobalValue::StoreDiamond, kMax, kMax},
      {"BestDistance", GlobalValue::BestDistance, -1, 0},
      {"StoreMagnet", GlobalValue::StoreMagnet, -7, 0},
      {"StoreShield", GlobalValue::StoreShield, -2, 0},
      {"StoreX2", GlobalValue::StoreX2, kMin, 0},
      {"StoreX2", GlobalValue::StoreX2, 0, 0},
      {"ballPickedID", GlobalValue::ballPickedID, GlobalValue::kBallCount - 1, GlobalValue::kBallCount - 1},
      // A ball that does not exist is never the nearest one, which the player may not own.
      {"ballPickedID", GlobalValue::ballPickedID, GlobalValue::kBallCount, 0},
      {"ballPickedID", GlobalValue::ballPickedID, -1, 0},
      {"ballPickedID", GlobalValue::ballPickedID, kMax, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " " << c.stored);
    // Drops the lines left by earlier cases, so that those collected below belong to this value
    // alone.
    platform::Log::ClearCaptured();
    ASSERT_TRUE(Store().SetInt(c.key, c.stored));
    EXPECT_EQ(c.read(), c.read_as);
    // Read a second time on purpose: the value must come out the same, and the log must still hold
    // just one line for it.
    EXPECT_EQ(c.read(), c.read_as);
    std::vector<std::string> lines;
    for (const platform::LogLine& line : platform::Log::TakeLines()) lines.push_back(line.text);
    // A value inside its domain, the limits included, is read without a word in the log.
    if (c.stored == c.read_as) {
      EXPECT_THAT(lines, ::testing::IsEmpty());
    } else {
      EXPECT_THAT(
          lines,
          ::testing::ElementsAre(::testing::AllOf(
              ::testing::StartsWith(fmt::format("stored \"{}\" is {}, which is not ", c.key, c.stored)),
              ::testing::EndsWith(fmt::format(": read as {}", c.read_as)))));
    }
  }
}

TEST_F(GlobalValueTest, ABallCountsAsBoughtOnlyWhenItsKeyHoldsOne) {
  struct Case {
    int id;
    const char* key;
    std::optional<int> stored;
    bool bought;
  };
  // Only an exact 1 counts as bought; 2 does not, nor does a missing key. The id goes into the key
  // as it is, with no check of its range, so -2 leads to "UnlockBall-2".
  const Case cases[] = {
      {5, "UnlockBall5", std::nullopt, false},
      {5, "UnlockBall5", 1, true},
      {5, "UnlockBall5", 2, false},
      {3, "UnlockBall3", 0, false},
      {-2, "UnlockBall-2", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Cleared for each case, or the 1 stored by one would still be there for the next with the
    // same key.
    Store().DeleteAll();
    if (c.stored) Store().SetInt(c.key, *c.stored);
    EXPECT_EQ(GlobalValue::isBallUnlocked(c.id), c.bought);
  }
  Store().DeleteAll();
  GlobalValue::UnlockBall(12);
  EXPECT_EQ(Store().Find("UnlockBall12"), 1);
  EXPECT_TRUE(GlobalValue::isBallUnlocked(12));
}

TEST_F(GlobalValueTest, ClearingTheStoreBringsBackTheDefaults) {
  GlobalValue::SetStoreDiamond(0);
  GlobalValue::UnlockBall(1);
  // Clearing removes the keys rather than setting them to zero, so the count goes back to 100
  // instead of staying at 0.
  Store().DeleteAll();
  EXPECT_EQ(GlobalValue::StoreDiamond(), 100);
  EXPECT_FALSE(GlobalValue::isBallUnlocked(1));
}

TEST_F(GlobalValueTest, ValuesSurviveARestartOfTheGame) {
  GlobalValue::SetStoreDiamond(640);
  // Opens the same file a second time while the first store is still in use, without a save called
  // by the test. The fallback of 100 differs from 640, so a value that had not reached the file
  // would be noticed.
  auto reopened = platform::Preferences::Open(Store().File());
  EXPECT_EQ(reopened->GetInt("Diamond", 100), 640);
}

TEST_F(GlobalValueTest, SettingsAreReachableBeforeTheFirstFrameAndSurviveLoads) {
  world.Engine().LoadScene(kPlayingScene);
  EXPECT_FALSE(SetupGameValue::Instance);  // set before its first frame, not at creation
  // The slot fills just before the first frame, so code that runs between the load and that frame
  // finds it empty.
  world.Step();
  ASSERT_TRUE(SetupGameValue::Instance);
  platform::Ref<SetupGameValue> first = SetupGameValue::Instance;
  EXPECT_EQ(first->rewardedGemWatchAd, 200);
  EXPECT_EQ(first->showAdWhenGameoverTimes, 3);

  // The earlier copy is kept across the load, so for a while there are two. The slot goes to the
  // newest, and a reference held from before still points to the old one.
  world.Engine().LoadScene(kPlayingScene);
  world.Step();
  EXPECT_TRUE(first);                                      // the earlier copy stays alive
  EXPECT_NE(SetupGameValue::Instance.Get(), first.Get());  // the new copy took over
}

}  // namespace
}  // namespace rollway
