/*
 * Checks that the camera keeps its offset to the ball, turns towards it while it falls and glides
 * to the shop view and back. The fixture builds only a ball, a camera and a manager, and steps one
 * frame so that they start with the poses set. Tests then place the transforms by hand and either
 * step frames or call the camera directly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

// Compares axis by axis: each component must differ by less than the tolerance, so the distance
// between the points may be slightly larger than it.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
  return glm::all(glm::epsilonEqual(a, b, tolerance));
}

class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() {
    platform::Engine& engine = world.Engine();
    ball = &engine.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->Add<BallController>();
    camera = &engine.CreateObject("Camera").Add<CameraFollow>();
    // Set before the first step. Together with the ball at (0, 1, 0) this gives the offset (0, 5,
    // -10) - (0, 1, 0) = (0, 4, -10).
    camera->beginPos = {0, 5, -10};
    camera->beginRot = {20, 0, 0};
    manager = &engine.CreateObject("GameManager").Add<GameManager>();
    world.Step();
  }
  platform::Transform& Pose() { return camera->GetTransform(); }

  testing::TestWorld world;
  platform::GameObject* ball = nullptr;
  CameraFollow* camera = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(CameraFollowTest, KeepsItsStartOffsetToTheBall) {
  EXPECT_TRUE(Near(camera->Offset(), {0, 4, -10}));
  ball->GetTransform().SetPosition({2, -30, 400});
  camera->FollowBall();
  EXPECT_TRUE(Near(Pose().Position(), {2, -26, 390}));
  EXPECT_TRUE(Near(Pose().EulerAngles(), {20, 0, 0}));
}

TEST_F(CameraFollowTest, WatchesAFallingBallAndSnapsBackOnRespawn) {
  manager->StartGame();
  world.Step();
  const glm::quat playing = Pose().Rotation();
  ball->GetTransform().SetPosition({0, -20, 5});
  world.Step();
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(glm::abs(glm::dot(Pose().Rotation(), playing)), 1.0f, 1e-5f);  // only while falling
  manager->BallFalling();
  world.Step();
  const glm::vec3 toBall = glm::normalize(ball->GetTransform().Position() - Pose().Position());
  EXPECT_TRUE(Near(Pose().Forward(), toBall));
  // Checked without a step in between: the rotation has to be back within the call itself.
  camera->IOnRespawn();
  EXPECT_TRUE(Near(Pose().EulerAngles(), {20, 0, 0}));
}

TEST_F(CameraFollowTest, GlidesToTheShopAndBackFrameByFrame) {
  struct Step {
    glm::vec3 position;
    float yaw;
  };
  world.Step(1, 0.125f);  // the move's first step, taken at once, uses this frame's time
  Pose().SetEulerAngles({0, 350, 0});
  Pose().SetPosition({0, 0, 0});
  camera->MoveToShop({8, 0, 0}, {0, 10, 0}, 2, true);  // speed 2 at an eighth of a second a frame
  std::vector<Step> steps{{Pose().Position(), Pose().EulerAngles().y}};
  for (int i = 0; i < 4; ++i) {
    world.Step(1, 0.125f);
    steps.push_back({Pose().Position(), Pose().EulerAngles().y});
  }
  // The first step happens at once; the fourth lands on the target. The yaw goes the long way.
  EXPECT_TRUE(Near(steps[0].position, {2, 0, 0}));
  EXPECT_NEAR(steps[0].yaw, 265, 1e-2f);
  EXPECT_NEAR(steps[1].yaw, 180, 1e-2f);
  EXPECT_TRUE(Near(steps[3].position, {8, 0, 0}));
  EXPECT_NEAR(steps[3].yaw, 10, 1e-2f);
  EXPECT_TRUE(Near(steps[4].position, {8, 0, 0}));  // ended: no further movement

  // Going back ignores the passed pose as a destination and returns to where the glide out began:
  // the origin with a yaw of 350.
  camera->MoveToShop({8, 0, 0}, {0, 10, 0}, 2, false);
  world.Step(4, 0.125f);
  EXPECT_TRUE(Near(Pose().Position(), {0, 0, 0}));
  EXPECT_NEAR(Pose().EulerAngles().y, 350, 1e-2f);
}

TEST_F(CameraFollowTest, GlidingBackBeforeEverGoingGoesToTheOrigin) {
  Pose().SetPosition({3, 3, 3});
  // No glide out has stored a pose to return to, so the move ends at zero position and zero
  // rotation, not at the pose passed in.
  camera->MoveToShop({3, 3, 3}, {10, 10, 0}, 4, false);
  world.Step(4, 0.25f);
  EXPECT_TRUE(Near(Pose().Position(), {0, 0, 0}));
  EXPECT_TRUE(Near(Pose().EulerAngles(), {0, 0, 0}));
}

}  // namespace
}  // namespace rollway
