#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::PhysicsTest;

struct SeamCase {
  const char* name;
  int roots;           // path pieces, each a root object, placed edge to edge
  int boxesPerRoot;    // boxes of one metre, edge to edge, under each root
  glm::vec3 velocity;  // of the ball, rolling
  bool continuous = false;
  bool underOneParent = false;  // the pieces are children of one path object
};

class SeamTest : public PhysicsTest, public ::testing::WithParamInterface<SeamCase> {};

// A ball rolling over the seams between boxes, and between pieces, must roll as over one flat floor:
// any step in the contact normals shows as a vertical speed, and a hop as height gained.
TEST_P(SeamTest, ABallRollsAcrossSeamsWithoutBumping) {
  const SeamCase& path = GetParam();
  GameObject* parent = path.underOneParent ? &engine.CreateObject("path") : nullptr;
  for (int r = 0; r < path.roots; ++r) {
    GameObject& piece = engine.CreateObject("piece" + std::to_string(r),
                                            parent != nullptr ? &parent->GetTransform() : nullptr);
    piece.GetTransform().SetPosition({0, 0, static_cast<float>(r * path.boxesPerRoot)});
    for (int b = 0; b < path.boxesPerRoot; ++b) {
      CreateFloor("slab" + std::to_string(b), {0, -0.1f, static_cast<float>(b) + 0.5f}, {4, 0.2f, 1}, &piece);
    }
  }
  const float radius = 0.5f;
  GameObject& ball = CreateBall("ball", {0, radius, 0.5f}, radius);
  auto& body = *ball.Get<RigidBody>();
  body.angularDrag = 0;  // so that any loss of speed is the seams'
  body.continuousCollision = path.continuous;
  Steps(10);  // settles into its resting contact
  const float restingHeight = ball.GetTransform().Position().y;
  body.SetVelocity(path.velocity);
  body.SetAngularVelocity({path.velocity.z / radius, 0, -path.velocity.x / radius});

  const float end = static_cast<float>(path.roots * path.boxesPerRoot) - 1;
  float maxVerticalSpeed = 0;
  float maxRise = 0;
  int steps = 0;
  while (ball.GetTransform().Position().z < end && steps++ < 1000) {
    Steps(1);
    maxVerticalSpeed = std::max(maxVerticalSpeed, std::fabs(body.Velocity().y));
    maxRise = std::max(maxRise, ball.GetTransform().Position().y - restingHeight);
  }

  EXPECT_GE(ball.GetTransform().Position().z, end);
  EXPECT_LT(maxVerticalSpeed, 0.02f);
  EXPECT_LT(maxRise, 0.002f);
  EXPECT_NEAR(body.Velocity().z, path.velocity.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Paths, SeamTest,
                         ::testing::Values(SeamCase{"BoxesUnderOneRoot", 1, 20, {0, 0, 8}},
                                           SeamCase{"PiecesEdgeToEdge", 4, 5, {0, 0, 8}},
                                           SeamCase{"EveryBoxAPiece", 20, 1, {0, 0, 8}},
                                           SeamCase{"SlantingAcrossPieces", 4, 5, {0.6f, 0, 8}},
                                           SeamCase{"Slowly", 4, 5, {0, 0, 2}},
                                           SeamCase{"FastWithContinuousCollision", 4, 5, {0, 0, 20}, true},
                                           SeamCase{
                                               "PiecesUnderOnePathObject", 4, 5, {0.6f, 0, 8}, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Pieces are recycled by moving their root to the head of the path: the moved piece must leave its old
// place at once and join its new neighbours as smoothly as the pieces that were built there.
TEST_F(PhysicsTest, APieceMovedToTheHeadOfThePathJoinsItSmoothly) {
  std::vector<GameObject*> pieces;
  for (int r = 0; r < 3; ++r) {
    GameObject& piece = engine.CreateObject("piece" + std::to_string(r));
    piece.GetTransform().SetPosition({0, 0, 5.0f * static_cast<float>(r)});
    for (int b = 0; b < 5; ++b) {
      CreateFloor("slab" + std::to_string(b), {0, -0.1f, static_cast<float>(b) + 0.5f}, {4, 0.2f, 1}, &piece);
    }
    pieces.push_back(&piece);
  }
  GameObject& ball = CreateBall("ball", {0, 0.5f, 5.5f});
  auto& body = *ball.Get<RigidBody>();
  body.angularDrag = 0;
  Steps(10);

  pieces[0]->GetTransform().SetPosition({0, 0, 15});
  EXPECT_EQ(HitBelow({0, 5, 2}), "");
  EXPECT_EQ(HitBelow({0, 5, 17}), "slab2");

  const float restingHeight = ball.GetTransform().Position().y;
  body.SetVelocity({0, 0, 8});
  body.SetAngularVelocity({16, 0, 0});
  float maxVerticalSpeed = 0;
  float maxRise = 0;
  // About 120 steps at 8 units a second; a ball held up on a seam fails here instead of looping.
  for (int steps = 0; ball.GetTransform().Position().z < 19; ++steps) {
    ASSERT_LT(steps, 1000) << "the ball stopped at z = " << ball.GetTransform().Position().z;
    Steps(1);
    maxVerticalSpeed = std::max(maxVerticalSpeed, std::fabs(body.Velocity().y));
    maxRise = std::max(maxRise, ball.GetTransform().Position().y - restingHeight);
  }
  EXPECT_LT(maxVerticalSpeed, 0.02f);
  EXPECT_LT(maxRise, 0.002f);
}

}  // namespace
}  // namespace platform
