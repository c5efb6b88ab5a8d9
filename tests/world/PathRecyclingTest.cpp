/*
 * Runs three small scenes in a simulated world and checks how path pieces are recycled, how a gate
 * gets its level picture, and how a building leaps forward. The two trigger tests share one order:
 * place the bodies apart, step so the world settles, move one body into overlap, step again, then
 * look at the result. The gate test needs no physics steps and calls Init directly. Each test gets
 * a fresh fixture, so no objects carry over between them.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "world/BuildingEndPoint.h"
#include "world/DestroyPath.h"
#include "world/NextLevelPath.h"

namespace rollway {
namespace {

class PathRecyclingTest : public ::testing::Test {
 protected:
  /// A frozen body that is moved by its transform, tagged as asked.
  platform::GameObject& Mover(const char* name, const char* tag, const glm::vec3& at) {
    platform::GameObject& object = world.Engine().CreateObject(name);
    object.SetTag(tag);
    object.GetTransform().SetPosition(at);
    // Without this, gravity would pull the body away from its set position during the settling
    // steps.
    object.Add<platform::RigidBody>().SetKinematic(true);
    object.Add<platform::SphereCollider>().radius = 0.5f;
    return object;
  }
  /// A piece whose floors are tagged "Path", one level below its root.
  platform::GameObject& Piece(const glm::vec3& at, int floors) {
    platform::GameObject& root = world.Engine().CreateObject("Piece");
    root.GetTransform().SetPosition(at);
    for (int i = 0; i < floors; ++i) {
      // Tag and collider sit on the child, so destroying only the touched object would leave the
      // root alive.
      platform::GameObject& floor = world.Engine().CreateObject("Floor", &root.GetTransform());
      floor.SetTag("Path");
      floor.GetTransform().SetLocalPosition({0, 0, static_cast<float>(i)});
      floor.Add<platform::BoxCollider>().size = {4, 0.5f, 1};
    }
    return root;
  }
  testing::TestWorld world;
};

TEST_F(PathRecyclingTest, TheRecyclerRemovesWholePiecesAndLetsEverythingElsePass) {
  platform::GameObject& recycler = world.Engine().CreateObject("Recycler");
  recycler.GetTransform().SetPosition({0, 0, -50});
  auto& box = recycler.Add<platform::BoxCollider>();
  box.isTrigger = true;
  // Two units deep: at z = 1 it spans z 0 to 2 and meets the floors at 0, 1 and 2, while the piece
  // at z = 40 stays out of reach.
  box.size = {20, 20, 2};
  recycler.Add<DestroyPath>();
  recycler.Add<platform::RigidBody>().SetKinematic(true);

  // A Ref tests false once its object is destroyed, which a plain C++ reference could not report.
  platform::Ref<platform::GameObject> piece(Piece({0, 0, 0}, 3));
  platform::Ref<platform::GameObject> ahead(Piece({0, 0, 40}, 2));
  platform::Ref<platform::GameObject> ball(Mover("Ball", "Player", {0, 0, 1}));
  world.Step(2, 0.02f);

  recycler.GetTransform().SetPosition({0, 0, 1});  // sweeps over the first piece and the ball
  world.Step(1, 0.02f);
  world.Step(1, 0.02f);
  EXPECT_FALSE(piece);  // three tagged floors entering together: one piece, destroyed once
  EXPECT_TRUE(ahead);
  EXPECT_TRUE(ball);
}

TEST_F(PathRecyclingTest, AGateShowsThePictureOfItsLevelOnItsOwnMaterial) {
  const auto shared = platform::Material::Create("GateNumber");
  std::vector<platform::TextureRef> pictures;
  for (int level = 1; level <= 2; ++level) {
    pictures.push_back(platform::Texture::Create(fmt::format("L{}", level), 1, 1, {0, 0, 0, 255}));
  }
  const platform::Template gateTemplate("Gate", [&](platform::GameObject& root) {
    auto& display = root.Add<platform::MeshRenderer>();
    display.SetSharedMaterial(shared);
    auto& gate = root.Add<NextLevelPath>();
    gate.textMesh = display;
    gate.levelTxts = pictures;
  });
  auto& first = world.Engine().Instantiate(gateTemplate).Get<NextLevelPath>()->textMesh;
  auto& second = world.Engine().Instantiate(gateTemplate).Get<NextLevelPath>()->textMesh;
  auto& third = world.Engine().Instantiate(gateTemplate).Get<NextLevelPath>()->textMesh;
  // Going through the renderer's owner works only if each clone's textMesh points to its own
  // renderer, not to a common one.
  first->Owner().Get<NextLevelPath>()->Init(1);
  second->Owner().Get<NextLevelPath>()->Init(2);
  third->Owner().Get<NextLevelPath>()->Init(3);  // no picture for level 3: left as it is
  // Level n takes entry n - 1, so level 3 would need index 2, past the end of the two pictures.
  EXPECT_EQ(first->DrawnMaterial()->mainTexture, pictures[0]);
  EXPECT_EQ(second->DrawnMaterial()->mainTexture, pictures[1]);
  EXPECT_EQ(third->DrawnMaterial()->mainTexture, nullptr);
  // Had Init written to the shared material, one gate's picture would show up here.
  EXPECT_EQ(shared->mainTexture, nullptr);
}

TEST_F(PathRecyclingTest, ABuildingJumpsAheadOfTheBallThatPassesItsEnd) {
  platform::GameObject& building = world.Engine().CreateObject("Building");
  platform::GameObject& end = world.Engine().CreateObject("EndPoint", &building.GetTransform());
  end.GetTransform().SetPosition({3, 10, 500});
  auto& wall = end.Add<platform::BoxCollider>();
  wall.isTrigger = true;
  wall.size = {10, 10, 2};
  end.Add<BuildingEndPoint>().parentBulding = building;
  const glm::quat turned = building.GetTransform().Rotation();

  // The wall spans z 499 to 501, so a sphere of radius 0.5 at 490 starts outside and the later
  // move counts as an entry.
  platform::GameObject& stranger = Mover("Crate", "Untagged", {3, 10, 490});
  world.Step(2, 0.02f);
  stranger.GetTransform().SetPosition({3, 10, 500});
  world.Step(2, 0.02f);
  EXPECT_EQ(building.GetTransform().Position(), glm::vec3(0, 0, 0));

  platform::GameObject& ball = Mover("Ball", "Player", {3, 10, 480});
  world.Step(2, 0.02f);
  ball.GetTransform().SetPosition({3, 10, 500});
  world.Step(2, 0.02f);
  // The comparison is exact, with no tolerance for rounding.
  EXPECT_EQ(building.GetTransform().Position(), glm::vec3(0, -230, 710));
  EXPECT_EQ(building.GetTransform().Rotation(), turned);
}

}  // namespace
}  // namespace rollway
