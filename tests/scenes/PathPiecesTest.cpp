#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/GameHost.h"
#include "app/HeadlessRun.h"
#include "ball/BallController.h"
#include "ball/RandomBoxItem.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/ScratchFolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scenes/PathPieces.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "world/HandleSpawnAndSpeed.h"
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

/// Keeps the first collision the ball's object gets with a given floor.
class FirstTouch : public platform::Component {
 public:
  const platform::GameObject* floor = nullptr;
  std::optional<platform::Collision> touch;

 protected:
  void OnCollisionBegin(const platform::Collision& collision) override {
    if (!touch && collision.gameObject == floor) touch = collision;
  }
};

/// The waves that bring hard pieces, as the playing scene sets them.
std::vector<UpdateWave> HardWaves() {
  std::vector<UpdateWave> hard;
  for (const UpdateWave& wave : HandleSpawnAndSpeed::Instance->updateWaves) {
    if (wave.path3Weight != 0) hard.push_back(wave);
  }
  return hard;
}

platform::TemplateRef HardPiece(const std::string& name) {
  for (const WeightedObject& entry : PathPieces::Group(3)) {
    if (entry.pieceTemplate->Name() == name) return entry.pieceTemplate;
  }
  return nullptr;
}

/// The long gap's jump, in every lane of its first floor, at every speed a ball rolls at in the waves
/// that bring the piece: from 1.5 below the slowest (the wave's landing velocity) up to a landing faster
/// than the wave allows (which takes that velocity). The ball comes down on the far floor's top, clear
/// of its front edge by half a unit at least and with room left to roll; meeting the edge or the face
/// below it drops the ball into the gap.
TEST(PathPiecesTest, TheLongGapIsClearedInEveryLaneAtEveryWavesSpeeds) {
  testing::TestWorld world;
  platform::Engine& engine = world.Engine();
  engine.LoadScene(kPlayingScene);
  world.Step();
  GameManager& game = *GameManager::Instance;
  BallController& ball = *game.Ball;
  // The ball alone on the piece: the spawner and the rest of the run stay idle.
  game.state = GameManager::State::Playing;
  ball.IPlay();
  auto& touch = ball.Owner().Add<FirstTouch>();
  const platform::TemplateRef source = HardPiece("LongGap");
  ASSERT_NE(source, nullptr);
  const std::vector<UpdateWave> waves = HardWaves();
  ASSERT_FALSE(waves.empty());
  const glm::vec3 at{0, -200, 400};  // away from the start piece
  for (const UpdateWave& wave : waves) {
    game.speedBallAllow = wave.speedBallAllow;
    game.vecBallHitPath = wave.velocityContactPath;
    const float slowest = glm::length(wave.velocityContactPath) - 1.5f;
    for (float x : {-1.9f, -1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 1.9f}) {
      for (float speed = slowest; speed < wave.speedBallAllow + 1.5f; speed += 0.5f) {
        SCOPED_TRACE(::testing::Message()
                     << "allowed " << wave.speedBallAllow << ", lane " << x << ", speed " << speed);
        platform::GameObject& piece = engine.Instantiate(*source, at, kPieceRotation);
        const platform::Transform& first = *piece.GetTransform().FindChild("Floor0");
        const platform::Transform& far = *piece.GetTransform().FindChild("Floor1");
        const glm::vec3 along = glm::normalize(first.TransformDirection({0, 0, 1}));
        const glm::vec3 up = glm::normalize(first.TransformDirection({0, 1, 0}));
        ball.GetTransform().SetPosition(first.TransformPoint({0, 0.5f, -0.5f}) + along * 0.6f + up * 0.49f +
                                        glm::vec3(x, 0, 0));
        ball.Body()->SetVelocity(along * speed);
        ball.Body()->SetAngularVelocity({speed / 0.5f, 0, 0});
        ball.speed = speed;
        touch.floor = &far.Owner();
        touch.touch.reset();
        for (int i = 0; i < 150 && !touch.touch && game.state == GameManager::State::Playing; ++i) {
          world.Step(1, 0.02f);
        }
        ASSERT_TRUE(touch.touch.has_value()) << "fell short";
        const glm::vec3 farUp = glm::normalize(far.TransformDirection({0, 1, 0}));
        const glm::vec3 farAlong = glm::normalize(far.TransformDirection({0, 0, 1}));
        const float landing = glm::dot(touch.touch->point - far.TransformPoint({0, 0.5f, -0.5f}), farAlong);
        EXPECT_GT(glm::dot(touch.touch->normal, farUp), 0.99f) << "met the front edge or face";
        EXPECT_GE(landing, 0.5f);
        EXPECT_LE(landing, far.LocalScale().z - 4);
        engine.Destroy(piece);
        world.Step(1, 0.02f);
      }
    }
  }
}

}  // namespace
}  // namespace rollway
