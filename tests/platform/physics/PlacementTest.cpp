#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::PhysicsTest;

// The world looks only at colliders whose transform, or an ancestor of it, changed since it last looked
// (and at every collider's fields). Each case changes one thing after the world has seen the scene, and
// a ray must then find the collider where it now stands, and miss where it stood.
struct MoveCase {
  const char* name;
  void (*change)(GameObject& piece, GameObject& middle, GameObject& box, GameObject& other);
  glm::vec3 now;  // where a ray straight down meets the box now
};

class PlacementTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlacementTest, WhateverMovesAColliderReachesTheWorld) {
  for (const bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "a trigger" : "a static box");
    GameObject& piece = engine.CreateObject("piece");
    GameObject& middle = engine.CreateObject("middle", &piece.GetTransform());
    GameObject& box = CreateFloor("box", {0, 0, 0}, {1, 1, 1}, &middle);
    box.Get<BoxCollider>()->isTrigger = trigger;
    GameObject& other = engine.CreateObject("other");
    other.GetTransform().SetPosition({20, 0, 0});
    Steps(2);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, &hit, nullptr, true));

    GetParam().change(piece, middle, box, other);
    ASSERT_TRUE(world.Raycast(GetParam().now + glm::vec3(0, 10, 0), {0, -1, 0}, 100, &hit, nullptr, true));
    EXPECT_EQ(hit.collider->Owner().Name(), "box");
    EXPECT_NEAR(hit.point.y, GetParam().now.y + 0.5f, 1e-3);
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, &hit, nullptr, true));
    // And after a step, and again once the step has seen it.
    Steps(1);
    EXPECT_EQ(HitBelow(GetParam().now + glm::vec3(0, 10, 0)), trigger ? "" : "box");
    EXPECT_TRUE(world.Raycast(GetParam().now + glm::vec3(0, 10, 0), {0, -1, 0}, 100, &hit, nullptr, true));
    engine.Destroy(piece);
    engine.Destroy(other);
    Steps(1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PlacementTest,
    ::testing::Values(
        MoveCase{"ItsObjectMoves",
                 [](auto&, auto&, GameObject& box, auto&) {
                   box.GetTransform().SetPosition({5, 0, 0});
                 },
                 {5, 0, 0}},
        MoveCase{"ItsParentMoves",
                 [](auto&, GameObject& middle, auto&, auto&) {
                   middle.GetTransform().SetPosition({5, 0, 0});
                 },
                 {5, 0, 0}},
        MoveCase{"ItsRootMoves",
                 [](GameObject& piece, auto&, auto&, auto&) {
                   piece.GetTransform().SetPosition({0, 0, 5});
                 },
                 {0, 0, 5}},
        MoveCase{"ItsParentTurns",
                 [](auto&, GameObject& middle, GameObject& box, auto&) {
                   box.GetTransform().SetLocalPosition({0, 0, 3});
                   middle.GetTransform().SetLocalEulerAngles({0, 90, 0});  // its +z now points along +x
                 },
                 {3, 0, 0}},
        MoveCase{"ItsCentreIsEdited",
                 [](auto&, auto&, GameObject& box, auto&) {
                   box.Get<BoxCollider>()->center = {0, 0, -4};
                 },
                 {0, 0, -4}},
        MoveCase{"ItGoesUnderAnotherObject",
                 [](auto&, auto&, GameObject& box, GameObject& other) {
                   box.GetTransform().SetParent(&other.GetTransform(), false);
                 },
                 {20, 0, 0}},
        MoveCase{"ItsNewParentMovesAfterwards",
                 [](auto&, auto&, GameObject& box, GameObject& other) {
                   box.GetTransform().SetParent(&other.GetTransform(), false);
                   other.GetTransform().SetPosition({-6, 0, 0});
                 },
                 {-6, 0, 0}},
        MoveCase{"ItsParentGoesUnderAnotherObjectThatMoves",
                 [](auto&, GameObject& middle, auto&, GameObject& other) {
                   middle.GetTransform().SetParent(&other.GetTransform(), false);
                   other.GetTransform().SetPosition({0, 0, -8});
                 },
                 {0, 0, -8}}),
    [](const auto& test) { return std::string(test.param.name); });

// The world follows a surface's root only while the surface lives: one whose boxes all left stops
// being followed, and a surface made again for the same root, or for another in its freed record, is
// followed from then on, however its root moves afterwards.
TEST_F(PhysicsTest, ASurfaceMadeAgainFollowsItsRoot) {
  GameObject& first = engine.CreateObject("first");
  GameObject& box = CreateFloor("box", {0, 0, 0}, {1, 1, 1}, &first);
  Steps(1);
  engine.Destroy(box);
  Steps(1);
  EXPECT_EQ(HitBelow({0, 10, 0}), "");

  CreateFloor("again", {0, 0, 0}, {1, 1, 1}, &first);
  GameObject& second = engine.CreateObject("second");
  CreateFloor("other", {0, 0, 0}, {1, 1, 1}, &second);
  second.GetTransform().SetPosition({20, 0, 0});
  Steps(1);
  first.GetTransform().SetPosition({0, 0, 5});
  second.GetTransform().SetPosition({0, 0, -5});
  Steps(1);
  EXPECT_EQ(HitBelow({0, 10, 5}), "again");
  EXPECT_EQ(HitBelow({0, 10, -5}), "other");
  EXPECT_EQ(HitBelow({0, 10, 0}), "");
  EXPECT_EQ(HitBelow({20, 10, 0}), "");

  // Its root gone with it and another made: the new root is followed, the old one forgotten.
  engine.Destroy(first);
  Steps(1);
  GameObject& third = engine.CreateObject("third");
  CreateFloor("last", {0, 0, 0}, {1, 1, 1}, &third);
  Steps(1);
  third.GetTransform().SetPosition({7, 0, 0});
  Steps(1);
  EXPECT_EQ(HitBelow({7, 10, 0}), "last");
  EXPECT_EQ(HitBelow({0, 10, 5}), "");
}

}  // namespace
}  // namespace platform
