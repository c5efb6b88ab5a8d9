#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/OriginShift.h"
#include "support/TestWorld.h"
#include "world/ParallaxDrift.h"

namespace rollway {
namespace {

/// A viewer at the origin and an island 300 ahead of it, 200 to its left, 20 below it.
class ParallaxDriftTest : public ::testing::Test {
 protected:
  ParallaxDriftTest() {
    platform::Engine& engine = world.Engine();
    viewer = &engine.CreateObject("Viewer");
    island = &engine.CreateObject("Island");
    island->GetTransform().SetPosition({-200, -20, 300});
    drift = &island->Add<ParallaxDrift>();
    drift->viewer = *viewer;
    drift->follow = 0.9f;
    drift->behind = 30;
    drift->span = 600;
    drift->riseSeconds = 2;
    drift->sink = 100;
    world.Step();
  }
  void Travel(const glm::vec3& by, int frames) {
    for (int i = 0; i < frames; ++i) {
      viewer->GetTransform().SetPosition(viewer->GetTransform().Position() + by / static_cast<float>(frames));
      world.Step();
    }
  }
  glm::vec3 FromViewer() const {
    return island->GetTransform().Position() - viewer->GetTransform().Position();
  }

  testing::TestWorld world;
  platform::GameObject* viewer = nullptr;
  platform::GameObject* island = nullptr;
  ParallaxDrift* drift = nullptr;
};

TEST_F(ParallaxDriftTest, ItComesCloserSlowerThanTheViewerTravelsAndKeepsItsSideAndHeight) {
  Travel({12, -40, 100}, 60);
  // 100 travelled: the island came 10 closer, where a thing on the path would have come 100.
  EXPECT_NEAR(FromViewer().z, 290, 1e-2f);
  EXPECT_NEAR(FromViewer().x, -200, 1e-3f);
  EXPECT_NEAR(FromViewer().y, -20, 1e-3f);
}

TEST_F(ParallaxDriftTest, PassedItGoesAheadAndRisesOutOfTheCloudsThere) {
  // 3,300 travelled at a tenth: 330 closer, so 30 behind: past its edge, it goes 600 further on.
  Travel({0, 0, 3300}, 330);
  Travel({0, 0, 10}, 1);
  EXPECT_GT(FromViewer().z, 500);
  EXPECT_LT(drift->Risen(), 0.1f);
  EXPECT_LT(FromViewer().y, -100);  // sunk in the clouds
  world.Step(60);
  EXPECT_GT(drift->Risen(), 0.4f);
  world.Step(70);
  EXPECT_FLOAT_EQ(drift->Risen(), 1);
  EXPECT_NEAR(FromViewer().y, -20, 1e-3f);
  // A viewer put far back (a continue) brings it back the other way.
  Travel({0, 0, -700}, 1);
  EXPECT_LT(FromViewer().z, 600 - 30);
}

TEST_F(ParallaxDriftTest, AShiftOfTheWorldsOriginMovesNothingAsSeen) {
  Travel({0, -10, 50}, 10);
  const glm::vec3 before = FromViewer();
  ASSERT_TRUE(platform::OriginShift::Apply(world.Engine(), {0, -10, 50}));
  world.Step();
  EXPECT_NEAR(FromViewer().z, before.z, 1e-3f);
  EXPECT_NEAR(FromViewer().y, before.y, 1e-3f);
  Travel({0, 0, 50}, 10);
  EXPECT_NEAR(FromViewer().z, before.z - 5, 1e-2f);
}

}  // namespace
}  // namespace rollway
