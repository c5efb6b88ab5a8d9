#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameHost.h"
#include "app/HeadlessRun.h"
#include "ball/RandomBoxItem.h"
#include "platform/core/Engine.h"
#include "platform/core/ScratchFolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/PathPieces.h"
#include "support/TestWorld.h"
#include "world/NextLevelPath.h"
#include "world/SpawnRotations.h"

namespace rollway {
namespace {

const std::set<std::string> kContactTags = {"Boost",   "Boost II", "Dinamond",
                                            "Falling", "Finish",   "NextLevel"};

void Walk(platform::GameObject& object, const std::function<void(platform::GameObject&, int depth)>& visit,
          int depth = 0) {
  visit(object, depth);
  for (platform::Transform* child : object.GetTransform().Children()) Walk(child->Owner(), visit, depth + 1);
}

/// What the spawner and the recycler rely on, for every template of every group and for the gate:
/// an "End" to attach the next piece to, "Path" floors one level down (the recycler takes their
/// parent) with one right under the entry for the ball to land on, and triggers the ball knows.
TEST(PathPiecesTest, EveryTemplateGivesTheSpawnerWhatItNeeds) {
  testing::TestWorld world;
  platform::Engine& engine = world.Engine();
  auto* physics = engine.GetSystem<platform::PhysicsWorld>();
  std::vector<platform::TemplateRef> templates = {PathPieces::Gate(3)};
  std::set<std::string> names;
  for (int group = 1; group <= 3; ++group) {
    const std::vector<WeightedObject> entries = PathPieces::Group(group);
    EXPECT_GE(entries.size(), 6u) << "group " << group;
    for (const WeightedObject& entry : entries) {
      ASSERT_NE(entry.pieceTemplate, nullptr);
      EXPECT_TRUE(names.insert(entry.pieceTemplate->Name()).second) << entry.pieceTemplate->Name();
      templates.push_back(entry.pieceTemplate);
    }
  }
  float z = 0;
  for (const platform::TemplateRef& source : templates) {
    SCOPED_TRACE(source->Name());
    // Far apart, so that each piece's ray meets only its own floors.
    const glm::vec3 entry{0, -40 * z, 200 * z};
    z += 1;
    platform::GameObject& piece = engine.Instantiate(*source, entry, kPieceRotation);
    EXPECT_NE(piece.GetTransform().FindChild("End"), nullptr);
    int floors = 0;
    Walk(piece, [&](platform::GameObject& object, int depth) {
      if (object.CompareTag("Path")) {
        ++floors;
        EXPECT_EQ(depth, 1) << object.Path();
        EXPECT_NE(object.Get<platform::BoxCollider>(), nullptr) << object.Path();
      }
      for (platform::Collider* collider : object.GetAll<platform::Collider>()) {
        if (!collider->isTrigger) continue;
        EXPECT_TRUE(kContactTags.contains(object.Tag()) || object.Get<RandomBoxItem>() != nullptr)
            << object.Path() << " carries \"" << object.Tag() << "\"";
      }
    });
    EXPECT_GT(floors, 0);
    if (source == templates.front()) {
      EXPECT_NE(piece.Get<NextLevelPath>(), nullptr);
    }
    platform::RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(entry + glm::vec3(0, 0.5f, 0.3f), {0, -1, 0}, 2.0f, &hit));
    EXPECT_TRUE(hit.collider->Owner().CompareTag("Path"));
    EXPECT_EQ(hit.collider->Owner().GetTransform().Parent(), &piece.GetTransform());
  }
}

/// The first wave has obstacles on the centre line: a ball that is never steered does not get
/// through it.
TEST(PathPiecesTest, AStraightLineDoesNotOutliveTheFirstWave) {
  for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    platform::ScratchFolder data;
    Session::Options options;
    options.dataDirectory = data.Path();
    options.seed = seed;
    std::string error;
    auto session = Session::Create(HeadlessRun::SessionOptions(120, std::move(options)), error);
    ASSERT_NE(session, nullptr) << error;
    const RunStats::Summary summary = HeadlessRun::Play(*session);
    EXPECT_EQ(summary.end, "gameover");
    EXPECT_LE(summary.level, 1);
  }
}

}  // namespace
}  // namespace rollway
