#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/epsilon.hpp>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"

namespace platform {
namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

/// Angles compared on the circle, so 359.99 and 0 agree.
::testing::AssertionResult SameAngles(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    float difference = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    if (std::min(difference, 360.0f - difference) > 1e-2f) return Near(actual, expected);
  }
  return ::testing::AssertionSuccess();
}

TEST(RotationTest, EulerAnglesApplyZThenXThenYInALeftHandedFrame) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitching forward by 90 points forward down
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // turning right by 90 points forward right
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // rolling by 90 turns right into up
      {{-45, 0, 0}, {0, 0, 1}, {0, 0.70711f, 0.70711f}},
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x is applied before y
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z is applied first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    EXPECT_TRUE(Near(EulerToQuaternion(c.euler) * c.input, c.expected));
  }
}

TEST(RotationTest, ReadBackGivesEachAngleInZeroTo360) {
  const glm::vec3 cases[] = {{0, 0, 0},   {-45, 0, 0}, {30, 60, 90}, {10, -20, 350}, {89, 200, 10},
                             {-89, 5, 5}, {90, 30, 0}, {270, 0, 0},  {45, 400, -30}, {0, 359.5f, 0}};
  for (const glm::vec3& euler : cases) {
    SCOPED_TRACE(::testing::Message() << "euler (" << euler.x << ", " << euler.y << ", " << euler.z << ")");
    const glm::vec3 back = QuaternionToEuler(EulerToQuaternion(euler));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // The same rotation, whatever the angles chosen to express it.
    const glm::quat a = EulerToQuaternion(euler);
    const glm::quat b = EulerToQuaternion(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(SameAngles(QuaternionToEuler(EulerToQuaternion({-45, 0, 0})), {315, 0, 0}));
  EXPECT_TRUE(SameAngles(QuaternionToEuler(EulerToQuaternion({30, 60, 90})), {30, 60, 90}));
}

TEST(RotationTest, TheRemainderOfATurnIsTheLibrarysToTheBit) {
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  std::vector<float> angles = {0.0f,
                               -0.0f,
                               360.0f,
                               -360.0f,
                               720.0f,
                               -1080.0f,
                               359.99997f,
                               -359.99997f,
                               1e-30f,
                               -1e-38f,
                               0x1p24f,
                               0x1p39f * 1.75f,
                               0x1p40f,
                               -0x1p41f,
                               3e38f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::denorm_min()};
  // Either side of whole turns, where the quotient rounds onto a whole number, and a sweep of the
  // angles a spin passes through.
  for (float turns : {1.0f, 2.0f, 7.0f, 1000.0f, 123456.0f, 3e6f}) {
    for (float sign : {1.0f, -1.0f}) {
      const float whole = sign * turns * 360.0f;
      angles.push_back(std::nextafter(whole, 0.0f));
      angles.push_back(std::nextafter(whole, whole * 2));
    }
  }
  for (float a = -5000.0f; a < 5000.0f; a += 1.37f) angles.push_back(a);
  for (float angle : angles) {
    EXPECT_EQ(bits(TurnRemainder(angle)), bits(std::fmod(angle, 360.0f))) << angle;
  }
  EXPECT_TRUE(std::isnan(TurnRemainder(std::numeric_limits<float>::quiet_NaN())));
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(TransformTest, ParentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform& parent = engine.CreateObject("parent").GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = engine.CreateObject("child").GetTransform();
  child.SetPosition({10, 0, 4});

  ASSERT_TRUE(child.SetParent(&parent));
  EXPECT_TRUE(Near(child.Position(), {10, 0, 4}));
  EXPECT_TRUE(Near(child.LocalPosition(), {-2, 0, 0}));  // 4 ahead of a parent turned right, at scale 2
  EXPECT_TRUE(SameAngles(child.LocalEulerAngles(), {0, 270, 0}));
  EXPECT_TRUE(Near(child.LossyScale(), {1, 1, 1}));

  parent.Translate({0, 5, 0});
  EXPECT_TRUE(Near(child.Position(), {10, 5, 4}));

  Transform& other = engine.CreateObject("other").GetTransform();
  ASSERT_TRUE(child.SetParent(&other, false));
  EXPECT_TRUE(Near(child.Position(), {-2, 0, 0}));
  EXPECT_FALSE(other.SetParent(&child));  // no cycles
  EXPECT_EQ(parent.ChildCount(), 0u);
  EXPECT_EQ(other.FindChild("child"), &child);
  EXPECT_EQ(other.FindChild("nobody"), nullptr);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetWithUpLeaningToTheGivenUp) {
  Transform& camera = engine.CreateObject("camera").GetTransform();
  camera.SetPosition({0, 5, -10});
  camera.LookAt({0, 0, 0});
  EXPECT_TRUE(Near(camera.Forward(), glm::normalize(glm::vec3(0, -5, 10))));
  EXPECT_GT(camera.Up().y, 0.8f);
  EXPECT_TRUE(Near(camera.Right(), {1, 0, 0}));

  camera.LookAt({0, 5, 0}, {1, 0, 0});  // rolled: up leans to +x
  EXPECT_TRUE(Near(camera.Forward(), {0, 0, 1}));
  EXPECT_TRUE(Near(camera.Up(), {1, 0, 0}));

  camera.LookAt(camera.Position());  // nothing to look at: stays defined
  EXPECT_TRUE(Near(camera.Forward(), {0, 0, 1}));
}

TEST_F(TransformTest, HierarchyVersionChangesWhenAnAncestorMoves) {
  Transform& root = engine.CreateObject("root").GetTransform();
  Transform& leaf = engine.CreateObject("leaf", &root).GetTransform();
  const auto before = leaf.HierarchyVersion();
  root.SetPosition({1, 0, 0});
  EXPECT_NE(leaf.HierarchyVersion(), before);
}

TEST_F(TransformTest, AWorldPositionAskedAgainFollowsEveryMoveAndReparenting) {
  // Two parents whose changes are counted one apart, so that the child's chain sums to the same
  // count under either: the answer must still follow the new parent.
  Transform& first = engine.CreateObject("first").GetTransform();
  Transform& second = engine.CreateObject("second").GetTransform();
  for (int i = 1; i <= 5; ++i) first.SetLocalPosition({2.0f * static_cast<float>(i), 0, 0});
  for (int i = 1; i <= 4; ++i) second.SetLocalPosition({-1.0f * static_cast<float>(i), 0, 0});
  Transform& child = engine.CreateObject("child", &first).GetTransform();
  child.SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(Near(child.Position(), {11, 0, 0}));
  EXPECT_TRUE(Near(child.Position(), {11, 0, 0}));  // asked again, nothing moved

  ASSERT_TRUE(child.SetParent(&second, false));
  EXPECT_TRUE(Near(child.Position(), {-3, 0, 0}));
  second.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_TRUE(Near(child.Position(), {-4, 0, -1}));
  child.SetLocalPosition({0, 2, 0});
  EXPECT_TRUE(Near(child.Position(), {-4, 2, 0}));
}

// Whatever either parent went through before, moving to the other is a change: physics and drawing
// would otherwise keep a collider or a pose where it no longer belongs.
TEST_F(TransformTest, HierarchyVersionChangesOnEveryReparenting) {
  for (int lead = 0; lead < 6; ++lead) {
    for (const bool keepWorldPose : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "lead " << lead << ", keep " << keepWorldPose);
      Transform& from = engine.CreateObject("from").GetTransform();
      Transform& to = engine.CreateObject("to").GetTransform();
      for (int i = 0; i < lead; ++i) from.SetPosition({static_cast<float>(i), 0, 0});
      Transform& leaf = engine.CreateObject("leaf", &from).GetTransform();
      const auto before = leaf.HierarchyVersion();
      leaf.SetParent(&to, keepWorldPose);
      EXPECT_NE(leaf.HierarchyVersion(), before);
    }
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Drawing between physics steps reads both at once; what it draws must be where game code reads it.
TEST_F(TransformTest, AWorldPoseAtOnceIsPositionAndRotationToTheBit) {
  Transform* parent = nullptr;
  for (int depth = 0; depth < 5; ++depth) {
    Transform& t = engine.CreateObject("level", parent).GetTransform();
    const auto f = static_cast<float>(depth);
    t.SetLocalPosition({1.3f * f - 2, 0.7f, -3.1f * f});
    t.SetLocalEulerAngles({17 * f, 41 + f, -29 * f});
    t.SetLocalScale({1 + 0.3f * f, 0.9f, 1.7f - 0.2f * f});
    glm::vec3 position;
    glm::quat rotation;
    t.WorldPose(position, rotation);
    EXPECT_EQ(position, t.Position()) << "depth " << depth;
    EXPECT_EQ(rotation, t.Rotation()) << "depth " << depth;
    parent = &t;
  }
}

}  // namespace
}  // namespace platform
