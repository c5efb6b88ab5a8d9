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

// Pieces are recycled by moving the one furthest behind to the head of the path, again and again:
// each moved piece must leave its old place, join the path smoothly and keep its own boxes, also when
// it meets a piece placed just as another was before it (and so the same mesh).
TEST_F(PhysicsTest, PiecesMovedToTheHeadOfThePathInTurnJoinItSmoothly) {
  std::vector<GameObject*> pieces;
  for (int r = 0; r < 4; ++r) {
    GameObject& piece = engine.CreateObject("piece" + std::to_string(r));
    piece.GetTransform().SetPosition({0, 0, 5.0f * static_cast<float>(r)});
    for (int b = 0; b < 5; ++b) {
      CreateFloor("slab" + std::to_string(b), {0, -0.1f, static_cast<float>(b) + 0.5f}, {4, 0.2f, 1}, &piece);
    }
    pieces.push_back(&piece);
  }
  GameObject& ball = CreateBall("ball", {0, 0.5f, 15.5f});
  auto& body = *ball.Get<RigidBody>();
  body.angularDrag = 0;
  Steps(10);

  auto pieceBelow = [&](float z) {
    RaycastHit hit;
    if (!world.Raycast({0, 5, z}, {0, -1, 0}, 100, &hit, &ball)) return std::string();
    return hit.collider->GetTransform().Parent()->Owner().Name() + "/" + hit.collider->Owner().Name();
  };
  for (int r = 0; r < 3; ++r) {
    pieces[static_cast<std::size_t>(r)]->GetTransform().SetPosition(
        {0, 0, 20.0f + 5.0f * static_cast<float>(r)});
    Steps(1);
  }
  EXPECT_EQ(pieceBelow(2), "");
  EXPECT_EQ(pieceBelow(12), "");
  const std::pair<float, const char*> below[] = {
      {17, "piece3/slab2"}, {22, "piece0/slab2"}, {27.5f, "piece1/slab2"}, {34.5f, "piece2/slab4"}};
  for (const auto& [z, name] : below) EXPECT_EQ(pieceBelow(z), name) << z;

  const float restingHeight = ball.GetTransform().Position().y;
  body.SetVelocity({0, 0, 8});
  body.SetAngularVelocity({16, 0, 0});
  float maxVerticalSpeed = 0;
  float maxRise = 0;
  // About 220 steps at 8 units a second; a ball held up on a seam fails here instead of looping.
  for (int steps = 0; ball.GetTransform().Position().z < 34; ++steps) {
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
