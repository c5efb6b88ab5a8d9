/*
 * Checks the endless path: which piece is created next, where it is placed, how many may be alive
 * and how waves change the game's values. The fixture gives each group one piece with its own
 * name, so the names of the spawner's children tell which group was drawn and in what order.
 * Start() begins play, after which a piece is due every half second; most checks therefore step to
 * just before or just after such a moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Rotation.h"
#include "support/TestWorld.h"
#include "world/HandleSpawnAndSpeed.h"
#include "world/NextLevelPath.h"

namespace rollway {
namespace {

using ::testing::ElementsAre;

/// A piece 10 long whose root is named after the template, with an "End" (unless told not to).
platform::TemplateRef Piece(const std::string& name, bool withEnd = true) {
  // The "End" child marks where the following piece is attached. It is a local position, so it
  // turns along with its piece.
  return platform::MakeTemplate(name, [withEnd](platform::GameObject& root) {
    auto& floor = root.GetEngine().CreateObject("Floor", &root.GetTransform());
    floor.SetTag("Path");
    if (withEnd) {
      auto& end = root.GetEngine().CreateObject("End", &root.GetTransform());
      end.GetTransform().SetLocalPosition({0, 0, 10});
    }
  });
}

class HandleSpawnAndSpeedTest : public ::testing::Test {
 protected:
  HandleSpawnAndSpeedTest() {
    platform::Engine& engine = world.Engine();
    manager = &engine.CreateObject("GameManager").Add<GameManager>();
    begin = &engine.CreateObject("Begin");
    begin->GetTransform().SetPosition({0, 0, 30});
    spawner = &engine.CreateObject("Spawner").Add<HandleSpawnAndSpeed>();
    spawner->beginPointSpawn = *begin;
    // Built from an ordinary piece, so the gate has an "End" as well and the path can go on after
    // it. The root keeps the outer template's name, which is why the tests look for "Gate".
    spawner->nextLevelPath = platform::MakeTemplate("Gate", [](platform::GameObject& root) {
      Piece("gate-body")->BuildInto(root);
      root.Add<NextLevelPath>();
    });
    spawner->pathGroup1 = {{Piece("A"), 0.5f}};
    spawner->pathGroup2 = {{Piece("B"), 0.5f}};
    spawner->pathGroup3 = {{Piece("C"), 0.5f}};
  }

  /// The names of the pieces under the spawner, oldest first.
  std::vector<std::string> Pieces() {
    std::vector<std::string> names;
    for (platform::Transform* child : spawner->GetTransform().Children())
      names.push_back(child->Owner().Name());
    return names;
  }
  // The step lets the components start before play begins.
  void Start() {
    world.Step();
    manager->StartGame();
  }

  testing::TestWorld world;
  GameManager* manager = nullptr;
  platform::GameObject* begin = nullptr;
  HandleSpawnAndSpeed* spawner = nullptr;
};

TEST_F(HandleSpawnAndSpeedTest, PiecesFollowEachOtherHalfASecondApartEndToEnd) {
  Start();
  // The checks at 0.45 s and 0.55 s enclose the moment the first piece is due.
  world.Seconds(0.45);
  EXPECT_TRUE(Pieces().empty());
  world.Seconds(0.1);
  ASSERT_THAT(Pieces(), ElementsAre("Gate"));  // with no waves the first piece is still the level 1 gate
  world.Seconds(0.5);
  ASSERT_EQ(Pieces().size(), 2u);
  const auto& children = spawner->GetTransform().Children();
  EXPECT_EQ(children[0]->Position(), glm::vec3(0, 0, 30));
  // Each piece at the previous end, turned by (−45, 0, 0): its end 10 along that direction.
  const glm::vec3 expected =
      glm::vec3(0, 0, 30) + platform::EulerToQuaternion({-45, 0, 0}) * glm::vec3(0, 0, 10);
  EXPECT_NEAR(glm::distance(children[1]->Position(), expected), 0.0f, 1e-4f);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(children[1]->EulerAngles(), glm::vec3(315, 0, 0), 1e-3f)));
}

TEST_F(HandleSpawnAndSpeedTest, AtMostTwelveAliveAndEachRemovalLetsOneMoreIn) {
  Start();
  // Time enough for about twenty pieces at two a second, so it is the limit that stops the count
  // at 12 and not the clock.
  world.Seconds(10);
  EXPECT_EQ(Pieces().size(), 12u);
  EXPECT_EQ(spawner->PiecesCreated(), 12);
  world.Engine().Destroy(spawner->GetTransform().Child(0)->Owner());
  world.Step();
  world.Seconds(0.45);
  EXPECT_EQ(spawner->PiecesCreated(), 12);  // no sooner than half a second later
  world.Seconds(0.1);
  EXPECT_EQ(spawner->PiecesCreated(), 13);
  // The new piece has filled the freed place, so further waiting adds nothing.
  world.Seconds(3);
  EXPECT_EQ(spawner->PiecesCreated(), 13);
}

TEST_F(HandleSpawnAndSpeedTest, WavesOpenWithTheirGateAndSetTheGameValues) {
  spawner->maxAllowPaths = 100;
  // Each wave holds its bounce vector, its rotation rate and ball speed, the weights of the three
  // groups and the number of pieces after its gate. Expected are Gate A A from the first, Gate
  // alone from the second and Gate C C C from the third. The last wave then stays in force and
  // supplies the remaining two C.
  spawner->updateWaves = {
      {{0, -1, 10}, 20, 11, 1, 0.0001f, 0.0001f, 2},
      {{0, -2, 20}, 30, 12, 0.0001f, 1, 0.0001f, 0},  // its gate alone
      {{0, -3, 30}, 40, 13, 0.0001f, 0.0001f, 1, 3},
  };
  Start();
  world.Step();
  EXPECT_EQ(manager->vecBallHitPath, glm::vec3(0, -1, 10));  // wave 0 is in force before the first piece
  EXPECT_EQ(manager->rateRotate, 20);
  EXPECT_EQ(manager->speedBallAllow, 11);
  world.Seconds(0.5 * 10 + 0.1);
  std::vector<std::string> pieces = Pieces();
  ASSERT_GE(pieces.size(), 10u);
  // One more piece than ten could be due by now, and only the first ten are compared.
  pieces.resize(10);
  // Group weights this lopsided make each wave's pick all but certain.
  EXPECT_THAT(pieces, ElementsAre("Gate", "A", "A", "Gate", "Gate", "C", "C", "C", "C", "C"));
  EXPECT_EQ(manager->vecBallHitPath, glm::vec3(0, -3, 30));
  EXPECT_EQ(manager->speedBallAllow, 13);
  EXPECT_EQ(spawner->CurrentLevel(), 4);

  // Counts the gates from level 1, so three of them must give the same 4 that CurrentLevel()
  // reports.
  int level = 1;
  for (platform::Transform* child : spawner->GetTransform().Children()) {
    if (child->Owner().Name() != "Gate") continue;
    EXPECT_TRUE(child->Owner().Get<NextLevelPath>() != nullptr);
    ++level;
  }
  EXPECT_EQ(level, 4);
}

TEST_F(HandleSpawnAndSpeedTest, GroupWeightsReplaceEntryWeightsUnlessZero) {
  spawner->pathGroup1 = {{Piece("A"), 0.9f}, {Piece("A2"), 0.1f}};
  // The three group weights are 0, 0.5 and NaN. The 0 leaves the entries of the first group at 0.9
  // and 0.1, while the others overwrite theirs. The list holds one weight per entry in group
  // order, hence four.
  spawner->updateWaves = {{{}, 15, 15, 0, 0.5f, std::nanf(""), 5}};
  Start();
  world.Step();
  EXPECT_EQ(spawner->Weights().size(), 4u);
  EXPECT_EQ(spawner->Weights()[0], 0.9f);
  EXPECT_EQ(spawner->Weights()[1], 0.1f);
  EXPECT_EQ(spawner->Weights()[2], 0.5f);
  // NaN is not equal even to itself, so a plain comparison could not confirm it.
  EXPECT_TRUE(std::isnan(spawner->Weights()[3]));  // NaN is "not 0": it replaces the entry's weight
}

TEST_F(HandleSpawnAndSpeedTest, TestModeUsesTheTestPiecesButKeepsTheGates) {
  spawner->useTestPath = true;
  spawner->testPath = {Piece("T1"), Piece("T2")};
  Start();
  world.Seconds(5.1);
  std::vector<std::string> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 10u);
  EXPECT_EQ(pieces[0], "Gate");
  for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_THAT(pieces[i], ::testing::AnyOf("T1", "T2"));
  // Test mode has to announce itself in the log, so the collected lines are searched for its
  // notice.
  bool noticed = false;
  for (const auto& line : platform::Log::TakeLines()) noticed = noticed || line.text == "TESTING PATH ";
  EXPECT_TRUE(noticed);
}

TEST_F(HandleSpawnAndSpeedTest, EmptyGroupsCreateNothingAtAll) {
  spawner->pathGroup1.clear();
  spawner->pathGroup2.clear();
  spawner->pathGroup3.clear();
  // Test mode is on with a piece available, to show that even this builds nothing, not even a
  // gate, while the three groups are empty. No piece is counted either, so the first wave of one
  // piece never gives way to the second.
  spawner->useTestPath = true;
  spawner->testPath = {Piece("T1")};
  spawner->updateWaves = {{{0, -9, 9}, 15, 15, 1, 1, 1, 1}, {{0, -1, 1}, 15, 15, 1, 1, 1, 1}};
  Start();
  world.Seconds(3);
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(spawner->PathCounter(), 0);
  EXPECT_EQ(manager->vecBallHitPath, glm::vec3(0, -9, 9));  // still in its first wave
}

TEST_F(HandleSpawnAndSpeedTest, APieceWithoutAnEndStopsThePathWithAnError) {
  // With the other groups empty this piece is the only possible choice after the gate, which makes
  // the outcome certain despite the random pick.
  spawner->pathGroup1 = {{Piece("Broken", false), 1}};
  spawner->pathGroup2.clear();
  spawner->pathGroup3.clear();
  Start();
  // Ten pieces would fit into this time; the path ends at the second because there is no "End" to
  // attach a third to.
  world.Seconds(5);
  EXPECT_THAT(Pieces(), ElementsAre("Gate", "Broken"));
  bool reported = false;
  for (const auto& line : platform::Log::TakeLines()) {
    reported =
        reported || (line.level == platform::LogLevel::Error && line.text.find("End") != std::string::npos);
  }
  EXPECT_TRUE(reported);
}

TEST_F(HandleSpawnAndSpeedTest, NothingIsBuiltOutsidePlayButAStartedWaitStillEndsInAPiece) {
  world.Step();
  world.Seconds(2);
  EXPECT_TRUE(Pieces().empty());  // still in the menu
  manager->StartGame();
  world.Seconds(0.2);
  manager->Gamepause();
  // Only 0.2 s of the wait had passed at the pause. The other 0.3 s run out while paused and the
  // piece still appears, but no new wait begins after it.
  world.Seconds(0.4);
  EXPECT_THAT(Pieces(), ElementsAre("Gate"));  // the wait had begun before the pause
  world.Seconds(2);
  EXPECT_EQ(Pieces().size(), 1u);
}

}  // namespace
}  // namespace rollway
