/*
 * Checks two box hazards: a pair of boxes that part when the ball comes near, and a box that
 * shuttles between two points. The fixture builds a bare world with a GameManager and a ball
 * instead of loading a scene, so each test places its own objects and decides how much time
 * passes. Fields of a trap are set before the first step, because the trap reads its starting
 * setup then. Several tests use a step of zero length to get through that start without any
 * movement.
 */
#include <gtest/gtest.h>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "hazards/DepartBoxTrap.h"
#include "hazards/MovingBoxTrap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

class BoxTrapsTest : public ::testing::Test {
 protected:
  BoxTrapsTest() {
    platform::Engine& engine = world.Engine();
    // Has to come first: adding the component sets GameManager::Instance, which is used below to
    // register the ball.
    engine.CreateObject("GameManager").Add<GameManager>();
    ballObject = &engine.CreateObject("Ball");
    ballObject->Add<BallController>();
    GameManager::Instance->Ball = *ballObject->Get<BallController>();
  }
  platform::GameObject& Object(const char* name, platform::GameObject* parent = nullptr) {
    return world.Engine().CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
  }

  testing::TestWorld world;
  // Owned by the engine, so it is valid only while the world exists.
  platform::GameObject* ballObject = nullptr;
};

TEST_F(BoxTrapsTest, TheBoxesPartOnceTheBallIsStrictlyNearerThanSixAndAHalf) {
  platform::GameObject& trap = Object("Trap");
  trap.GetTransform().SetPosition({0, 0, 20});
  platform::GameObject& left = Object("Left", &trap);
  platform::GameObject& right = Object("Right", &trap);
  left.GetTransform().SetLocalPosition({-0.1f, 0, 0});
  right.GetTransform().SetLocalPosition({0.1f, 0, 0});
  auto& depart = trap.Add<DepartBoxTrap>();
  depart.boxLeft = left;
  depart.boxRight = right;
  // The component destroys itself when it has finished; this reference shows that, while the plain
  // one above must not be used afterwards.
  platform::Ref<DepartBoxTrap> alive(&depart);

  // Puts the ball at z = 13.5. This distance and 6.5 are exact in binary, so the test sits right
  // on the limit without rounding.
  ballObject->GetTransform().SetPosition({0, 0, 20 - 6.5f});
  world.Step(30);
  EXPECT_FALSE(depart.IsWorking());  // exactly 6.5 away: never
  ballObject->GetTransform().SetPosition({0, 0, 20 - 6.49f});
  world.Step();
  EXPECT_TRUE(depart.IsWorking());
  EXPECT_EQ(left.GetTransform().LocalPosition(), glm::vec3(-0.1f, 0, 0));  // nothing moves in that frame
  // 0.125 s at 4 per second is half the way from -0.1 to -0.425: -0.1 - 0.5 * 0.325 = -0.2625.
  world.Step(1, 0.125f);                                                   // half way at 4 per second
  EXPECT_NEAR(left.GetTransform().LocalPosition().x, -0.2625f, 1e-5f);
  EXPECT_NEAR(right.GetTransform().LocalPosition().x, 0.2625f, 1e-5f);
  EXPECT_TRUE(alive);
  // The total of 0.255 s gives 1.02 of the way, which is limited to 1; that is why the positions
  // below can be compared exactly.
  world.Step(1, 0.13f);  // past the end: clamped onto the targets exactly, and the trap is done
  EXPECT_FALSE(alive);
  EXPECT_EQ(left.GetTransform().LocalPosition(), glm::vec3(-0.425f, 0, 0));
  EXPECT_EQ(right.GetTransform().LocalPosition(), glm::vec3(0.425f, 0, 0));
  world.Step();
  EXPECT_EQ(left.GetTransform().LocalPosition(), glm::vec3(-0.425f, 0, 0));  // the boxes stay
}

TEST_F(BoxTrapsTest, WithDefaultsABoxShuttlesBetweenOneAndFour) {
  platform::GameObject& box = Object("Box");
  auto& trap = box.Add<MovingBoxTrap>();
  // A frame of zero length starts the trap but moves nothing, so the time counted below begins at
  // z = 0.
  world.Step(1, 0);  // starts at z = 0
  EXPECT_EQ(box.GetTransform().LocalPosition().z, 0);
  float highest = 0, lowest = 10;
  double firstTurn = -1;
  for (int frame = 1; frame <= 60 * 5; ++frame) {
    const bool before = trap.move2A;
    world.Step();
    const float z = box.GetTransform().LocalPosition().z;
    // Leaves out the first two seconds, since the run-up from 0 would spoil the minimum. One leg
    // of 3 units at 3 per second takes a second, so the rest covers turns at both ends.
    if (frame > 60 * 2) {
      highest = std::max(highest, z);
      lowest = std::min(lowest, z);
    }
    // move2A going from false to true marks the turn at the far end; -1 means that none has been
    // seen yet.
    if (!before && trap.move2A && firstTurn < 0) firstTurn = frame / 60.0;
  }
  // From 0 to 4 at 3 per second takes 4/3 s. The turn comes in a frame after the limit is passed,
  // hence a margin of one and a half frames.
  EXPECT_NEAR(firstTurn, 4.0 / 3.0, 1.5 / 60);  // the first frame past 4
  EXPECT_GT(highest, 4);
  // The direction changes after the limit is crossed, so z may reach 4 + 0.05 and, at the other
  // end, 1 - 0.05.
  EXPECT_LE(highest, 4 + 3.0f / 60 + 1e-4f);  // overshoots by one frame's step at most
  EXPECT_LT(lowest, 1);
  EXPECT_GE(lowest, 1 - 3.0f / 60 - 1e-4f);
}

TEST_F(BoxTrapsTest, EndPointsTheWrongWayRoundAreLoggedOnceAndTheBoxStaysPut) {
  platform::GameObject& box = Object("Box");
  box.GetTransform().SetPosition({1, 2, 3});
  auto& trap = box.Add<MovingBoxTrap>();
  trap.posPointA = 5;
  trap.posPointB = 2;
  // Sixty frames would give sixty errors if the trap didn't disable itself after the first.
  world.Step(60);
  EXPECT_EQ(box.GetTransform().Position(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(trap.Enabled());
  int errors = 0;
  for (const auto& line : platform::Log::TakeLines())
    errors += line.level == platform::LogLevel::Error ? 1 : 0;
  EXPECT_EQ(errors, 1);
}

TEST_F(BoxTrapsTest, EqualEndPointsDitherByOneStep) {
  platform::GameObject& box = Object("Box");
  auto& trap = box.Add<MovingBoxTrap>();
  trap.posPointA = trap.posPointB = 2;
  // Equal limits take the chance out of the random starting position.
  trap.randomAxisMin = trap.randomAxisMax = 2;
  world.Step(1, 0);
  for (int i = 0; i < 30; ++i) {
    world.Step();
    // With no room between the ends the box turns back after each crossing, so it stays within one
    // step of 0.05.
    EXPECT_NEAR(box.GetTransform().LocalPosition().z, 2, 3.0f / 60 + 1e-4f);
  }
}

TEST_F(BoxTrapsTest, InWorldSpaceTheBoxKeepsItsWorldXAndYWhenItsParentMoves) {
  platform::GameObject& parent = Object("Piece");
  parent.GetTransform().SetPosition({0, 0, 0});
  platform::GameObject& box = Object("Box", &parent);
  box.GetTransform().SetLocalPosition({2, 3, 0});
  auto& trap = box.Add<MovingBoxTrap>();
  trap.space = MovingBoxTrap::Space::World;
  trap.axis = MovingBoxTrap::AXIS::X;
  trap.posPointA = -10;
  trap.posPointB = 10;
  trap.randomAxisMin = trap.randomAxisMax = 1;
  // The trap starts here, while the parent is still at the origin, and so takes y = 3 and z = 0 as
  // the world position to keep.
  world.Step(1, 0);
  parent.GetTransform().SetPosition({50, 60, 70});
  world.Step(30);
  const glm::vec3 at = box.GetTransform().Position();
  // The start at x = 1 replaces the local 2, and 30 frames of 0.05 add 1.5, giving 2.5. That is
  // well short of the end at 10, so no turn takes place.
  EXPECT_NEAR(at.x, 1 + 30 * 3.0f / 60, 1e-4f);
  EXPECT_EQ(at.y, 3);
  EXPECT_EQ(at.z, 0);
}

}  // namespace
}  // namespace rollway
