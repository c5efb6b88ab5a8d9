#include <gtest/gtest.h>

#include <string>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::PhysicsTest;

// Copies of one piece (the same boxes under a parent) share one mesh wherever they stand; what the
// mesh meets must still be told apart by copy and by box, and a copy that changes must not change
// the others.
TEST_F(PhysicsTest, CopiesOfAPieceKeepTheirOwnBoxesAndTheirOwnChanges) {
  GameObject& path = engine.CreateObject("path");
  auto copy = [&](const std::string& name, float x) -> GameObject& {
    GameObject& piece = engine.CreateObject(name, &path.GetTransform());
    piece.GetTransform().SetPosition({x, 0, 0});
    CreateFloor(name + ".left", {-1, -0.5f, 0}, {2, 1, 4}, &piece);
    CreateFloor(name + ".right", {1, -0.5f, 0}, {2, 1, 4}, &piece);
    return piece;
  };
  GameObject& a = copy("a", 0);
  GameObject& b = copy("b", 10);
  copy("c", 20);

  const std::pair<glm::vec3, const char*> hits[] = {{{-1, 5, 0}, "a.left"}, {{1, 5, 0}, "a.right"},
                                                    {{9, 5, 0}, "b.left"},  {{11, 5, 0}, "b.right"},
                                                    {{19, 5, 0}, "c.left"}, {{21, 5, 0}, "c.right"}};
  for (const auto& [origin, name] : hits) EXPECT_EQ(HitBelow(origin), name) << origin.x;

  // One copy loses a box, another is moved and another piece of the same shape comes in.
  a.GetTransform().FindChild("a.left")->Owner().SetActive(false);
  b.GetTransform().SetPosition({40, 0, 0});
  copy("d", 10);
  EXPECT_EQ(HitBelow({-1, 5, 0}), "");
  EXPECT_EQ(HitBelow({1, 5, 0}), "a.right");
  EXPECT_EQ(HitBelow({39, 5, 0}), "b.left");
  EXPECT_EQ(HitBelow({9, 5, 0}), "d.left");
  EXPECT_EQ(HitBelow({21, 5, 0}), "c.right");

  // A ball dropped on each copy lands and rests on it, and reports that copy's box.
  GameObject& onC = CreateBall("onC", {19, 2, 0});
  GameObject& onD = CreateBall("onD", {11, 2, 0});
  Record(onC, "onC");
  Record(onD, "onD");
  Steps(100);
  EXPECT_NEAR(onC.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_NEAR(onD.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"onC:Collision:c.left", "onD:Collision:d.right"}));
}

}  // namespace
}  // namespace platform
