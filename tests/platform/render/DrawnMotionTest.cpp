#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineWorld.h"

namespace platform::testing {
namespace {

/// Moves its object forward by a fixed amount every physics step, as a camera rig does.
class StepMover : public Component {
 public:
  float perStep = 0.1f;

 protected:
  void OnPhysicsStep() override { GetTransform().Translate({0, 0, perStep}); }
};

/// What is drawn of objects that physics moves, frame after frame at 60 Hz with 50 steps a second.
class DrawnMotionTest : public ::testing::Test {
 public:
  void SetUp() override { GetEngine().AddSystem(std::make_unique<PhysicsWorld>(GetEngine())); }
  Engine& GetEngine() { return world.Engine(); }

  GameObject& AddStepMover() {
    GameObject& object = GetEngine().CreateObject("StepMover");
    object.Add<StepMover>();
    return object;
  }
  GameObject& AddRollingBody() {
    GameObject& object = GetEngine().CreateObject("Body");
    object.Add<SphereCollider>();
    RigidBody& body = object.Add<RigidBody>();
    body.useGravity = false;
    world.Step();
    body.SetVelocity({0, 0, 6});
    return object;
  }

  /// The forward advance of the drawn and of the physics pose in each of `frames` frames.
  struct Advances {
    std::vector<float> drawn;
    std::vector<float> physics;
  };
  Advances Track(const Transform& transform, int frames) {
    Advances advances;
    float drawn = GetEngine().Drawn().Position(transform).z;
    float physics = transform.Position().z;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      advances.drawn.push_back(GetEngine().Drawn().Position(transform).z - drawn);
      advances.physics.push_back(transform.Position().z - physics);
      drawn = GetEngine().Drawn().Position(transform).z;
      physics = transform.Position().z;
    }
    return advances;
  }

  EngineWorld world;
};

TEST_F(DrawnMotionTest, AtSixtyHertzWhatPhysicsMovesAdvancesEvenlyEveryFrame) {
  struct Case {
    const char* what;
    GameObject& (DrawnMotionTest::*make)();
    float perFrame;  // the steady speed's advance in a frame of 1/60 s
  };
  for (const Case& c : {Case{"moved by a step hook", &DrawnMotionTest::AddStepMover, 0.1f * 50 / 60},
                        Case{"a rigid body", &DrawnMotionTest::AddRollingBody, 6.0f / 60}}) {
    SCOPED_TRACE(c.what);
    GameObject& object = (this->*c.make)();
    GameObject& child = GetEngine().CreateObject("Child", &object.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 0});
    world.Step(10);  // under way
    const Advances moved = Track(object.GetTransform(), 30);
    // The physics pose stands still in every sixth frame: drawn as it is, the same picture twice.
    EXPECT_EQ(std::count(moved.physics.begin(), moved.physics.end(), 0.0f), 5);
    for (float advance : moved.drawn) EXPECT_NEAR(advance, c.perFrame, c.perFrame * 0.05f);
    // What hangs below it is drawn with it.
    const glm::vec3 offset = GetEngine().Drawn().Position(child.GetTransform()) -
                             GetEngine().Drawn().Position(object.GetTransform());
    EXPECT_NEAR(glm::distance(offset, glm::vec3(0, 1, 0)), 0, 1e-4f);
    EXPECT_NEAR(GetEngine().Drawn().LocalToWorld(child.GetTransform())[3].z,
                GetEngine().Drawn().Position(child.GetTransform()).z, 1e-4f);
    GetEngine().Destroy(object);
    world.Step();
  }
}

TEST_F(DrawnMotionTest, ATeleportIsDrawnWhereItLandsNeverOnTheWayThere) {
  GameObject& object = AddStepMover();
  world.Step(10);
  const Transform& transform = object.GetTransform();
  EXPECT_NE(GetEngine().Drawn().Position(transform), transform.Position()) << "blended while it moves";
  object.GetTransform().SetPosition({0, 0, 500});
  EXPECT_EQ(GetEngine().Drawn().Position(transform), transform.Position()) << "at once";
  for (int i = 0; i < 6; ++i) {
    world.Step();
    EXPECT_GE(GetEngine().Drawn().Position(transform).z, 500)
        << "frame " << i << ": nothing from before the jump";
  }
  const Advances moved = Track(transform, 12);
  for (float advance : moved.drawn) EXPECT_NEAR(advance, 0.1f * 50 / 60, 0.005f) << "even again";
}

TEST_F(DrawnMotionTest, WhatMovesOutsideTheStepsIsDrawnWhereItIs) {
  GameObject& still = GetEngine().CreateObject("Still");
  GameObject& mover = AddStepMover();
  world.Step(10);
  still.GetTransform().SetPosition({3, 0, 0});  // as a frame hook would
  world.Step();
  EXPECT_EQ(GetEngine().Drawn().Position(still.GetTransform()), glm::vec3(3, 0, 0));
  // Stopped, it is drawn at its last step pose.
  mover.Get<StepMover>()->SetEnabled(false);
  world.Step(4);
  EXPECT_EQ(GetEngine().Drawn().Position(mover.GetTransform()), mover.GetTransform().Position());
}

}  // namespace
}  // namespace platform::testing
