#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::PhysicsTest;

struct RayCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  const char* caster;  // an object's path, or empty
  bool hitTriggers;
  const char* expected;  // the name of the object hit, or empty for a miss
  float distance;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
 protected:
  // A ledge above a ground of two boxes (merged into one surface) with a trigger zone between them and
  // a basement below; aside, a floating ball with a trigger sphere and a plain child, over a pad.
  RaycastTest() {
    GameObject& ground = engine.CreateObject("ground");
    CreateFloor("left", {-2, -0.5f, 0}, {4, 1, 4}, &ground);
    CreateFloor("right", {2, -0.5f, 0}, {4, 1, 4}, &ground);
    CreateFloor("ledge", {0, 5, 0}, {4, 1, 4});
    CreateFloor("basement", {0, -5, 0}, {4, 1, 4});
    GameObject& zone = CreateFloor("zone", {0, 2, 0}, {4, 0.5f, 4});
    zone.Get<BoxCollider>()->isTrigger = true;
    CreateFloor("pad", {10, -0.5f, 0}, {4, 1, 4});
    GameObject& ball = CreateBall("ball", {10, 3, 0});
    ball.Get<RigidBody>()->useGravity = false;
    CreateTrigger("sensor", {0, 0, 0}, 1.5f, &ball);
    engine.CreateObject("nose", &ball.GetTransform()).GetTransform().SetLocalPosition({0, 0, 1});
  }
};

TEST_P(RaycastTest, FindsTheNearestColliderThatIsNotTheCastersOwn) {
  const RayCase& ray = GetParam();
  const GameObject* caster = *ray.caster != '\0' ? engine.FindObject(ray.caster) : nullptr;
  RaycastHit hit;
  // No frame has run: what was just built counts at once.
  const bool found = world.Raycast(ray.origin, ray.direction, ray.maxDistance, &hit, caster, ray.hitTriggers);

  ASSERT_EQ(found, *ray.expected != '\0');
  if (!found) return;
  EXPECT_EQ(hit.collider->Owner().Name(), ray.expected);
  EXPECT_NEAR(hit.distance, ray.distance, 1e-3);
  const glm::vec3 down = glm::normalize(ray.direction);
  EXPECT_NEAR(glm::length(hit.point - (ray.origin + down * ray.distance)), 0, 1e-3);
  EXPECT_NEAR(glm::dot(hit.normal, -down), 1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"Nearest", {0, 10, 0}, {0, -1, 0}, 100, "", false, "ledge", 4.5f},
        RayCase{"AnyLength", {0, 10, 0}, {0, -5, 0}, 100, "", false, "ledge", 4.5f},
        RayCase{"TooShort", {0, 10, 0}, {0, -1, 0}, 4, "", false, "", 0},
        RayCase{"StaticCasterAndTriggersSkipped", {1, 10, 0}, {0, -1, 0}, 100, "ledge", false, "right", 10},
        RayCase{"TriggersWhenAsked", {1, 10, 0}, {0, -1, 0}, 100, "ledge", true, "zone", 7.75f},
        RayCase{
            "OneBoxOfASurfaceAsCaster", {-1, 1, 0}, {0, -1, 0}, 100, "ground/left", false, "basement", 5.5f},
        RayCase{"TheOtherBoxOfThatSurface", {1, 1, 0}, {0, -1, 0}, 100, "ground/left", false, "right", 1},
        RayCase{"ABody", {10, 10, 0}, {0, -1, 0}, 100, "", false, "ball", 6.5f},
        RayCase{"ABodysTrigger", {10, 10, 0}, {0, -1, 0}, 100, "", true, "sensor", 5.5f},
        RayCase{"BodyCaster", {10, 3, 0}, {0, -1, 0}, 100, "ball", true, "pad", 3},
        RayCase{"ChildOfABodyCaster", {10, 3, 0}, {0, -1, 0}, 100, "ball/nose", true, "pad", 3}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace platform

namespace platform {
namespace {

using testing::PhysicsTest;

// A ball on a ground of two boxes, at rest where it was put, then the first try along its contacts
// against a full ray cast straight down from its centre.
struct TouchedCase {
  const char* name;
  float x;            // of the ball; the boxes meet at 0 and end at 4
  bool touchedFinds;  // whether the first try answers (it may only ever answer what the ray finds)
  bool onSeam;        // the ray meets both boxes there: either may be the one reported
};

class RaycastTouchedTest : public PhysicsTest, public ::testing::WithParamInterface<TouchedCase> {};

TEST_P(RaycastTouchedTest, FindsWhatTheRayFindsOrLeavesItToTheRay) {
  GameObject& ground = engine.CreateObject("ground");
  CreateFloor("left", {-2, -0.5f, 0}, {4, 1, 4}, &ground);
  CreateFloor("right", {2, -0.5f, 0}, {4, 1, 4}, &ground);
  GameObject& ball = CreateBall("ball", {GetParam().x, 0.5f, 0});
  Steps(1);
  const glm::vec3 from = ball.GetTransform().Position();
  RaycastHit ray, touched;
  const bool rayFinds = world.Raycast(from, {0, -1, 0}, 2, &ray, &ball);
  const bool touchedFinds = world.RaycastTouched(*ball.Get<RigidBody>(), from, {0, -1, 0}, 2, &touched);

  EXPECT_EQ(touchedFinds, GetParam().touchedFinds);
  if (!touchedFinds) return;
  ASSERT_TRUE(rayFinds);
  if (!GetParam().onSeam) {
    EXPECT_EQ(touched.collider, ray.collider);
  }
  EXPECT_EQ(touched.collider->Owner().GetTransform().Parent(), &ground.GetTransform());
  EXPECT_NEAR(touched.distance, ray.distance, 1e-4);
  EXPECT_NEAR(glm::length(touched.point - ray.point), 0, 1e-4);
  EXPECT_NEAR(glm::dot(touched.normal, ray.normal), 1, 1e-5);

  // Moved by game code since the step: the contacts are stale, so the first try leaves it to the ray.
  ground.GetTransform().SetPosition({0, 0, 50});
  EXPECT_FALSE(world.RaycastTouched(*ball.Get<RigidBody>(), from, {0, -1, 0}, 2, &touched));
  EXPECT_FALSE(world.Raycast(from, {0, -1, 0}, 2, &ray, &ball));
}

INSTANTIATE_TEST_SUITE_P(Positions, RaycastTouchedTest,
                         ::testing::Values(TouchedCase{"OnABox", -1.3f, true, false},
                                           TouchedCase{"OnTheSeam", 0, true, true},
                                           TouchedCase{"NearTheEnd", 3.9f, true, false},
                                           TouchedCase{"PastTheEnd", 4.2f, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, RaycastTouchedNeedsAContactAlongTheRay) {
  CreateFloor("floor", {0, -0.5f, 0}, {10, 1, 10});
  CreateFloor("ledge", {0, 0.25f, 3}, {10, 0.5f, 2});
  GameObject& ball = CreateBall("ball", {0, 3, 0});
  auto& body = *ball.Get<RigidBody>();
  RaycastHit hit;
  EXPECT_FALSE(world.RaycastTouched(body, {0, 3, 0}, {0, -1, 0}, 10, &hit));  // nothing touched yet
  Steps(80);                                                                  // fallen and resting
  const glm::vec3 at = ball.GetTransform().Position();
  EXPECT_TRUE(world.RaycastTouched(body, at, {0, -1, 0}, 2, &hit));
  EXPECT_FALSE(world.RaycastTouched(body, at, {0, -1, 0}, 0.4f, &hit));  // too short to reach it
  EXPECT_FALSE(world.RaycastTouched(body, at, {0, 0, 1}, 10, &hit));  // towards the ledge it does not touch
  EXPECT_TRUE(world.Raycast(at, {0, 0, 1}, 10, &hit, &ball));
}

}  // namespace
}  // namespace platform
