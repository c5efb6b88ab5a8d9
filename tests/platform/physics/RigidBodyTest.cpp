/*
 * Checks how bodies answer to forces, kinematic control, fast motion, fields set by name and
 * changes of parent. Each test builds a small scene with the fixture's builders, advances the
 * engine by whole physics steps, then reads back velocities, positions, ray hits or the contact
 * journal. Forces take hold only in the step that follows them, so where Steps is called between
 * setup and checks is part of what is tested. Transform and collider edits, by contrast, are
 * visible to a ray cast with no step in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::PhysicsTest;

struct PushCase {
  const char* name;
  ForceMode mode;
  float velocityChange;  // along x, from two pushes of 10 on a body of 2 kg over one 0.02 s step
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

// Two pushes of 10 make 20. Over 0.02 s on 2 kg, Force gives 20 * 0.02 / 2 = 0.2 and Impulse 20 /
// 2 = 10, while Acceleration (0.4) and VelocityChange (20) ignore the mass. Gravity is off, and
// only x is compared.
TEST_P(ForceModeTest, PushesAddUpAndApplyAtTheNextStepOnly) {
  GameObject& ball = CreateBall("ball", {0, 10, 0});
  auto& body = *ball.Get<RigidBody>();
  body.mass = 2;
  body.useGravity = false;
  body.AddForce({10, 0, 0}, GetParam().mode);
  body.AddForce({10, 0, 0}, GetParam().mode);
  EXPECT_EQ(body.Velocity().x, 0);

  Steps(1);
  EXPECT_NEAR(body.Velocity().x, GetParam().velocityChange, 1e-4);
  // With no new push the speed must hold: a force left in the accumulator would add the same
  // change again, so Force would read 0.4 here.
  Steps(1);
  EXPECT_NEAR(body.Velocity().x, GetParam().velocityChange, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(PushCase{"Force", ForceMode::Force, 20 * 0.02f / 2},
                                           PushCase{"Acceleration", ForceMode::Acceleration, 20 * 0.02f},
                                           PushCase{"Impulse", ForceMode::Impulse, 20.0f / 2},
                                           PushCase{"VelocityChange", ForceMode::VelocityChange, 20}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, TurningKinematicFreezesABodyAndTurningBackStartsItAtRest) {
  GameObject& ball = CreateBall("ball", {0, 10, 0});
  auto& body = *ball.Get<RigidBody>();
  body.SetVelocity({3, 0, 0});
  Steps(5);

  body.SetKinematic(true);
  const glm::vec3 frozen = ball.GetTransform().Position();
  Steps(20);
  EXPECT_EQ(ball.GetTransform().Position(), frozen);
  EXPECT_EQ(body.Velocity(), glm::vec3(0));

  body.SetKinematic(false);
  EXPECT_EQ(body.Velocity(), glm::vec3(0));
  // Ten steps are 0.2 s. Had the old 3 along x come back, the ball would drift 0.6, far beyond the
  // tolerance; the drop in y shows that it is dynamic again and not merely still.
  Steps(10);
  EXPECT_NEAR(ball.GetTransform().Position().x, frozen.x, 1e-4);
  EXPECT_LT(ball.GetTransform().Position().y, frozen.y - 0.1f);
}

class KinematicJumpTest : public PhysicsTest, public ::testing::WithParamInterface<glm::vec3> {};

// Writing the transform is a teleport, unlike MoveKinematic. If the jump of 2 were read as motion
// over one 0.02 s step, the platform would have a speed of 100 and drag or throw the ball. The
// platform is 20 wide, so the ball is still above it after each jump; the 0.05 rise leaves the two
// overlapping, and that must be resolved gently.
TEST_P(KinematicJumpTest, ATeleportedKinematicBodyTakesNoSpeedAndFlingsNothing) {
  GameObject& platform = CreateFloor("platform", {0, -0.5f, 0}, {20, 1, 20});
  auto& platformBody = platform.Add<RigidBody>();
  platformBody.SetKinematic(true);
  GameObject& ball = CreateBall("ball", {0, 0.5f, 0});
  Steps(50);

  platform.GetTransform().Translate(GetParam());
  Steps(1);
  EXPECT_LT(glm::length(platformBody.Velocity()), 1e-4f);
  // The peak over several steps is kept, since a fling could have died down by the last one.
  float fastest = 0;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    fastest = std::max(fastest, glm::length(ball.Get<RigidBody>()->Velocity()));
  }
  EXPECT_LT(fastest, 0.5f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Jumps, KinematicJumpTest,
                         ::testing::Values(glm::vec3(2, 0, 0), glm::vec3(0, 0.05f, 0), glm::vec3(0, 0, -3)));

TEST_F(PhysicsTest, AKinematicBodyMovedOverAStepHasThatVelocityAndCarriesWhatRestsOnIt) {
  GameObject& platform = CreateFloor("platform", {0, -0.5f, 0}, {40, 1, 6});
  auto& platformBody = platform.Add<RigidBody>();
  platformBody.SetKinematic(true);
  GameObject& crate = CreateFloor("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto& crateBody = crate.Add<RigidBody>();
  Steps(10);

  const glm::vec3 speed(3, 0, 0);
  // Targets are absolute, counted from the start position, so rounding does not build up: each is
  // 0.06 further than the last, which is 3 per second, and the hundredth is at x = 6. A new target
  // is needed before every step.
  for (int i = 1; i <= 100; ++i) {
    platformBody.MoveKinematic(glm::vec3(0, -0.5f, 0) + speed * (0.02f * static_cast<float>(i)),
                               glm::quat(1, 0, 0, 0));
    Steps(1);
  }

  EXPECT_NEAR(platform.GetTransform().Position().x, 6, 1e-3);
  EXPECT_NEAR(platformBody.Velocity().x, 3, 1e-3);
  // Looser than the platform's tolerance, because the crate gets its speed only through contact
  // with the platform.
  EXPECT_NEAR(crateBody.Velocity().x, 3, 0.1);
}

struct TunnelCase {
  const char* name;
  bool continuous;
  bool staysAbove;
};

class TunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

// At 50 down the ball covers 1 per step, so, gravity aside, its centre goes 3.7, 2.7, 1.7, 0.7,
// -0.3. At 0.7 its underside is at 0.2, still clear of the floor's top at 0.05; one step later the
// centre is already below the floor. Only a sweep between the two positions can stop it above.
TEST_P(TunnelTest, AFastBallPassesAThinFloorOnlyWithoutContinuousCollision) {
  CreateFloor("floor", {0, 0, 0}, {10, 0.1f, 10});
  GameObject& ball = CreateBall("ball", {0, 3.7f, 0});
  auto& body = *ball.Get<RigidBody>();
  body.continuousCollision = GetParam().continuous;
  body.SetVelocity({0, -50, 0});

  Steps(25);

  EXPECT_EQ(ball.GetTransform().Position().y > 0, GetParam().staysAbove) << ball.GetTransform().Position().y;
}

INSTANTIATE_TEST_SUITE_P(Modes, TunnelTest,
                         ::testing::Values(TunnelCase{"Continuous", true, true},
                                           TunnelCase{"Discrete", false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, TuningFieldsAreReachedByNameAndTakeEffect) {
  GameObject& ball = CreateBall("ball", {0, 3, 0});
  auto& body = *ball.Get<RigidBody>();
  // False when the class has no such field or the setter refuses the value.
  auto set = [](Component& component, const char* field, const Value& value) {
    const FieldInfo* info = component.Class().FindField(field);
    return info != nullptr && info->set(component, value);
  };
  ASSERT_TRUE(set(body, "isKinematic", true));
  EXPECT_TRUE(body.IsKinematic());
  ASSERT_TRUE(set(body, "mass", 4.0f));
  EXPECT_EQ(body.mass, 4);
  for (const char* field : {"drag", "angularDrag", "useGravity", "continuousCollision"}) {
    EXPECT_NE(body.Class().FindField(field), nullptr) << field;
  }

  GameObject& wall = CreateFloor("wall", {5, 0, 0}, {1, 1, 1});
  // The wall reaches from -0.5 to 0.5 in z, so a ray at z = 2 misses it; with a size of 5 it
  // reaches 2.5 and is hit. No step runs in this test, so the edits must reach the world through
  // the ray cast itself.
  EXPECT_EQ(HitBelow({5, 10, 2}), "");
  ASSERT_TRUE(set(*wall.Get<BoxCollider>(), "size", glm::vec3(1, 1, 5)));
  EXPECT_EQ(HitBelow({5, 10, 2}), "wall");
  ASSERT_TRUE(set(*ball.Get<SphereCollider>(), "radius", 2.0f));
  EXPECT_EQ(HitBelow({1.5f, 10, 0}), "ball");
  ASSERT_TRUE(set(*wall.Get<BoxCollider>(), "isTrigger", true));
  // HitBelow does not ask for triggers, so the wall vanishes from its rays although its shape is
  // unchanged.
  EXPECT_EQ(HitBelow({5, 10, 2}), "");
  EXPECT_NE(wall.Get<BoxCollider>()->Class().FindField("center"), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

using testing::PhysicsTest;

// Where a collider belongs follows its place in the hierarchy: under a body it is part of the body (or,
// a trigger, travels with it); back out, it is static again.
TEST_F(PhysicsTest, AReparentedColliderBelongsWhereItNowSits) {
  Record(CreateFloor("floor", {0, -0.5f, 0}, {20, 1, 10}), "floor");
  GameObject& carrier = CreateBall("carrier", {0, 3, 0});
  carrier.Get<RigidBody>()->useGravity = false;
  GameObject& crate = CreateFloor("crate", {0, 1.5f, 0}, {1, 1, 1});
  GameObject& sensor = CreateTrigger("sensor", {5, 0, 0}, 0.3f);  // in the floor
  Record(sensor, "sensor");
  Steps(2);
  // The sensor already overlaps the floor, but both are static, and such a pair reports nothing.
  EXPECT_TRUE(journal.empty());

  // Under the carrier, the crate is part of its body: it falls with it and lands on the floor.
  crate.GetTransform().SetParent(&carrier.GetTransform());
  sensor.GetTransform().SetParent(&carrier.GetTransform());
  carrier.Get<RigidBody>()->useGravity = true;
  Steps(60);
  // Both sides of the trigger pair are told, in no fixed order, and each contact begins just once.
  // The floor's collision names the crate, whose collider touched it, and not the carrier that
  // owns the body.
  EXPECT_THAT(journal, ::testing::UnorderedElementsAre("sensor:Trigger:floor", "floor:Trigger:sensor",
                                                       "floor:Collision:crate"));
  // The crate's underside starts at 1, so the whole body falls by 1 and the carrier comes to rest
  // at 3 - 1 = 2.
  EXPECT_NEAR(carrier.GetTransform().Position().y, 2, 0.02);

  // Out again, it is static where it stands: a ray from the carrier meets it.
  crate.GetTransform().SetParent(nullptr);
  // The ray skips the caster's own colliders, so it passes through the ball and would pass through
  // the crate too if that still belonged to the carrier's body.
  EXPECT_EQ(HitBelow({0, 10, 0}, &carrier), "crate");
}

}  // namespace
}  // namespace platform
