#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using ::testing::Contains;
using testing::PhysicsTest;

TEST_F(PhysicsTest, ADeactivatedColliderLeavesTheWorldAtOnce) {
  GameObject& ground = engine.CreateObject("ground");
  GameObject& left = CreateFloor("left", {-2, -0.5f, 0}, {4, 1, 4}, &ground);
  CreateFloor("right", {2, -0.5f, 0}, {4, 1, 4}, &ground);
  GameObject& ball = CreateBall("ball", {-2, 0.5f, 0});
  Steps(150);  // long enough for the ball to fall asleep

  left.SetActive(false);
  EXPECT_EQ(HitBelow({-2, 5, 0}, &ball), "");
  EXPECT_EQ(HitBelow({2, 5, 0}), "right");
  Steps(25);
  EXPECT_LT(ball.GetTransform().Position().y, -0.5f);

  left.SetActive(true);
  EXPECT_EQ(HitBelow({-2, 5, 0}, &ball), "left");
}

TEST_F(PhysicsTest, LeavingTheWorldEndsAContactSoComingBackBeginsItAgain) {
  GameObject& floor = CreateFloor("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& ball = CreateBall("ball", {0, 1, 0});
  Record(ball, "ball");
  Steps(50);
  EXPECT_EQ(journal.size(), 1u);

  floor.SetActive(false);
  floor.SetActive(true);
  Steps(1);
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_THAT(journal, Contains("ball:Collision:floor").Times(2));
}

// A fast ball's sweep meets the floor within a step: Bullet keeps a contact for it until the next step
// begins. The ball leaving and the floor leaving after it, with no step between (a scene unloaded),
// must not reach the ball's freed body through that contact (AddressSanitizer catches it if they do).
TEST_F(PhysicsTest, ABallThatLeftJustAfterItsSweepMetAFloorIsNotReachedWhenTheFloorLeaves) {
  GameObject& floor = CreateFloor("floor", {0, -0.05f, 0}, {10, 0.1f, 10});
  GameObject& ball = CreateBall("ball", {0, 1, 0});
  RigidBody& body = *ball.Get<RigidBody>();
  body.continuousCollision = true;
  body.SetVelocity({0, -50, 0});  // a metre a step: the sweep meets the floor half way
  Steps(1);
  EXPECT_GT(ball.GetTransform().Position().y, 0.3f);  // the sweep stopped it on the floor

  ball.SetActive(false);
  floor.SetActive(false);
  Steps(1);
  ball.SetActive(true);
  EXPECT_EQ(HitBelow({0, 5, 0}), "ball");
}

TEST_F(PhysicsTest, ABodysShapeFollowsTheCollidersItGainsAndLoses) {
  CreateFloor("pad", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& ball = CreateBall("ball", {0, 3, 0});
  auto& body = *ball.Get<RigidBody>();
  body.useGravity = false;
  Steps(1);

  GameObject& fin = CreateFloor("fin", {2, 0, 0}, {1, 1, 1}, &ball);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({2, 10, 0}, {0, -1, 0}, 100, &hit, nullptr));
  EXPECT_EQ(hit.collider->Owner().Name(), "fin");
  EXPECT_EQ(hit.collider->AttachedBody(), &body);
  EXPECT_EQ(HitBelow({2, 10, 0}, &ball), "pad");

  body.SetVelocity({0, 0, 1});
  Steps(50);
  EXPECT_NEAR(fin.GetTransform().Position().z, 1, 1e-3);
  EXPECT_EQ(HitBelow({2, 10, 1}), "fin");

  fin.SetActive(false);
  EXPECT_EQ(HitBelow({2, 10, 1}), "pad");
  EXPECT_EQ(HitBelow({0, 10, 1}), "ball");
}

TEST_F(PhysicsTest, CollidersOfADisabledBodyStayWhereTheyAreAsStaticColliders) {
  GameObject& ball = CreateBall("ball", {0, 3, 0});
  auto& body = *ball.Get<RigidBody>();
  Steps(5);
  body.SetEnabled(false);
  const glm::vec3 stopped = ball.GetTransform().Position();

  Steps(20);
  EXPECT_EQ(ball.GetTransform().Position(), stopped);
  EXPECT_EQ(HitBelow({0, 10, 0}), "ball");
  EXPECT_EQ(ball.Get<SphereCollider>()->AttachedBody(), nullptr);

  body.SetEnabled(true);
  Steps(20);
  EXPECT_LT(ball.GetTransform().Position().y, stopped.y - 0.1f);
}

}  // namespace
}  // namespace platform
