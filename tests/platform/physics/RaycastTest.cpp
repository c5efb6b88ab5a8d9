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
