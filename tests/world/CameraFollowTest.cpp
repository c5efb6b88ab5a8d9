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

/// A ball and a camera following it; the game's manager comes once the camera is set up
/// (`AddManager`).
class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    platform::Engine& engine = world.Engine();
    ball = &engine.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->Add<BallController>();
    camera = &engine.CreateObject("Camera").Add<CameraFollow>();
    camera->beginPos = {0, 5, -10};
    camera->beginRot = {20, 0, 0};
  }
  void AddManager() { manager = &world.Engine().CreateObject("GameManager").Add<GameManager>(); }
  platform::Transform& Pose() { return camera->GetTransform(); }
  glm::vec3 FromBall() { return Pose().Position() - ball->GetTransform().Position(); }

  testing::TestWorld world;
  platform::GameObject* ball = nullptr;
  CameraFollow* camera = nullptr;
  GameManager* manager = nullptr;
};

class CameraFollowTest : public CameraRigTest {
 protected:
  CameraFollowTest() {
    AddManager();
    world.Step();
  }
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

/// A camera with a view of its own for the start menu, closer to the ball and less tipped.
class CameraMenuViewTest : public CameraRigTest {
 protected:
  static constexpr glm::vec3 kMenuOffset{0, 2, -4};
  static constexpr glm::vec3 kRunOffset{0, 4, -10};

  CameraMenuViewTest() {
    camera->useMenuView = true;
    camera->menuOffset = kMenuOffset;
    camera->menuRot = {10, 0, 0};
    camera->menuGlideTime = 0.5f;
    AddManager();
  }
};

TEST_F(CameraMenuViewTest, TheMenuIsSeenFromItsOwnViewAndPlayGlidesToTheRunsView) {
  world.Step();
  EXPECT_TRUE(Near(FromBall(), kMenuOffset));
  EXPECT_TRUE(Near(Pose().EulerAngles(), {10, 0, 0}));
  EXPECT_TRUE(Near(camera->Offset(), kRunOffset)) << "a run still keeps its own offset";

  manager->StartGame();
  world.Step(1, 0.25f);  // half way through the glide
  const glm::vec3 between = FromBall();
  EXPECT_GT(between.y, kMenuOffset.y + 0.5f);
  EXPECT_LT(between.y, kRunOffset.y - 0.5f);
  EXPECT_GT(Pose().EulerAngles().x, 11);
  EXPECT_LT(Pose().EulerAngles().x, 19);
  world.Step(2, 0.25f);
  EXPECT_TRUE(Near(FromBall(), kRunOffset));
  EXPECT_TRUE(Near(Pose().EulerAngles(), {20, 0, 0}));
}

TEST_F(CameraMenuViewTest, ARunBegunBeforeTheMenuIsDrawnIsSeenFromTheRunsViewAtOnce) {
  // As after a restart: the run begins as the scene's components start, before its first frame.
  world.Engine().StartWaiting();
  manager->StartGame();
  world.Step();
  EXPECT_TRUE(Near(FromBall(), kRunOffset));
  EXPECT_TRUE(Near(Pose().EulerAngles(), {20, 0, 0}));
}

TEST_F(CameraMenuViewTest, TheMenuViewSwingsRoundTheBallToOneSideAndHoldsForTheShop) {
  camera->menuSwayDegrees = 12;
  camera->menuSwayPeriod = 8;
  world.Step(1, 0);
  const glm::vec3 ballInView = glm::inverse(Pose().Rotation()) * -FromBall();
  float widest = 0;
  for (int quarter = 1; quarter <= 4; ++quarter) {
    world.Step(20, 0.1f);  // two seconds: a quarter of the swing
    SCOPED_TRACE(quarter);
    const float yaw = Pose().EulerAngles().y;
    EXPECT_LT(yaw, 12.01f) << "never past the full angle, nor round below 0 to just under 360";
    widest = std::max(widest, yaw);
    EXPECT_TRUE(Near(glm::inverse(Pose().Rotation()) * -FromBall(), ballInView))
        << "the ball stays put in the view";
    EXPECT_NEAR(glm::length(FromBall()), glm::length(kMenuOffset), 1e-3f);
  }
  EXPECT_NEAR(widest, 12, 0.01f) << "at half the period";
  EXPECT_NEAR(Pose().EulerAngles().y, 0, 0.01f) << "and back after a whole one";

  world.Step(20, 0.1f);  // a quarter on: half way out, swinging fastest
  const float before = Pose().EulerAngles().y;
  ASSERT_NEAR(before, 6, 0.01f);
  camera->MoveToShop({0, 14, -7}, {4, 0, 0}, 4, true);
  world.Step(20, 0.1f);
  EXPECT_TRUE(Near(Pose().Position(), {0, 14, -7})) << "the shop has the camera";
  camera->MoveToShop({0, 14, -7}, {4, 0, 0}, 4, false);
  world.Step(4, 0.1f);
  // Two and a half seconds later the swing would be near its widest; held, it goes on from where it
  // was left.
  EXPECT_NEAR(Pose().EulerAngles().y, before, 1);
  EXPECT_NEAR(glm::length(FromBall()), glm::length(kMenuOffset), 1e-3f);
}

}  // namespace
}  // namespace rollway
