/*
 * Exercises a pool that hands out inactive copies and adds one when none is free, along with the
 * timed component that switches effects off. Nothing is given back by a call: a copy is free again
 * as soon as it is inactive in the hierarchy. That is how the two work together, since an effect
 * that retires itself is what the next request receives.
 */
#include <gtest/gtest.h>

#include "hazards/AutoDisableObject.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"
#include "world/HandlePollObject.h"

namespace rollway {
namespace {

class HandlePollObjectTest : public ::testing::Test {
 protected:
  // With a retireAfter of 0 the copies carry no timer and stay in use until a test switches them
  // off. The value is captured by copy because the pool may build further copies after this
  // function has returned.
  HandlePollObject& Pool(int copies, float retireAfter = 0) {
    auto& pool = world.Engine().CreateObject("Pool").Add<HandlePollObject>();
    pool.numberSpawned = copies;
    pool.diamondFX = platform::MakeTemplate("FX", [retireAfter](platform::GameObject& root) {
      if (retireAfter > 0) root.Add<AutoDisableObject>().delay = retireAfter;
    });
    world.Step();  // copies are made before the first frame
    return pool;
  }
  testing::TestWorld world;
};

TEST_F(HandlePollObjectTest, HandsOutTheOldestFreeCopyAndGrowsWhenAllAreInUse) {
  HandlePollObject& pool = Pool(10);
  ASSERT_EQ(pool.CopyCount(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_FALSE(pool.Copy(i)->ActiveInHierarchy());
    EXPECT_EQ(pool.Copy(i)->GetTransform().Parent(), &pool.GetTransform());
  }
  // Each request activates the copy it returns, which is why the next one moves on to the
  // following index.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(&pool.GetAvailableObj(true), pool.Copy(i));
  platform::GameObject& eleventh = pool.GetAvailableObj(true);
  EXPECT_EQ(pool.CopyCount(), 11u);
  EXPECT_EQ(&eleventh, pool.Copy(10));
  EXPECT_TRUE(eleventh.ActiveInHierarchy());

  // The only free copy now sits in the middle, so it must be found there instead of the pool
  // growing to twelve.
  pool.Copy(3)->SetActive(false);
  EXPECT_EQ(&pool.GetAvailableObj(true), pool.Copy(3));
}

TEST_F(HandlePollObjectTest, AskingForAnInactiveCopyLeavesItFree) {
  // Starts empty, so the first request has to create its copy. Left inactive, that copy still
  // counts as free and the second request returns it again.
  HandlePollObject& pool = Pool(0);
  platform::GameObject& first = pool.GetAvailableObj(false);
  EXPECT_EQ(pool.CopyCount(), 1u);
  EXPECT_EQ(&pool.GetAvailableObj(false), &first);
  EXPECT_EQ(pool.CopyCount(), 1u);
}

TEST_F(HandlePollObjectTest, FreenessIsActivityInTheHierarchy) {
  HandlePollObject& pool = Pool(2);
  pool.GetAvailableObj(true);
  pool.GetAvailableObj(true);
  pool.Owner().SetActive(false);  // every copy now counts as free, whatever its own flag
  EXPECT_EQ(&pool.GetAvailableObj(true), pool.Copy(0));
  EXPECT_EQ(pool.CopyCount(), 2u);
}

TEST_F(HandlePollObjectTest, EffectsRetireThemselvesAndAreReused) {
  HandlePollObject& pool = Pool(1, 0.5f);
  platform::GameObject& effect = pool.GetAvailableObj(true);
  world.Seconds(0.4);
  EXPECT_TRUE(effect.ActiveInHierarchy());
  platform::GameObject& grown = pool.GetAvailableObj(true);  // still in use: the pool grows
  ASSERT_EQ(pool.CopyCount(), 2u);
  EXPECT_EQ(&grown, pool.Copy(1));
  world.Seconds(0.2);
  EXPECT_FALSE(effect.ActiveInHierarchy());
  // Handed out again, it retires a whole delay after this enable, not after the earlier one.
  EXPECT_EQ(&pool.GetAvailableObj(true), &effect);
  // Reissued at 0.6 s with a delay of 0.5 s, it is due at 1.1 s; the checks fall at 1.05 s and
  // 1.15 s.
  world.Seconds(0.45);
  EXPECT_TRUE(effect.ActiveInHierarchy());
  world.Seconds(0.1);
  EXPECT_FALSE(effect.ActiveInHierarchy());
}

TEST_F(HandlePollObjectTest, AnEffectMayDestroyItselfInstead) {
  const platform::Template spark("Spark", [](platform::GameObject& root) {
    auto& retire = root.Add<AutoDisableObject>();
    retire.destroy = true;
    retire.delay = 0.2f;
  });
  // The reference turns false once its object is destroyed, so it can still be tested afterwards,
  // unlike a plain pointer.
  platform::Ref<platform::GameObject> ref(world.Engine().Instantiate(spark));
  world.Seconds(0.15);
  EXPECT_TRUE(ref);
  world.Seconds(0.3);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace rollway
