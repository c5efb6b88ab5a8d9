#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "ball/MoveToPlayer_Magnet.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/PowerUps.h"
#include "game/SceneNames.h"
#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scenes/ContactObjects.h"
#include "scenes/PathPieces.h"
#include "support/TestWorld.h"
#include "world/HandlePollObject.h"
#include "world/SpawnRotations.h"

namespace rollway {
namespace {

using Kind = ContactObjects::Kind;
using State = GameManager::State;

/// The playing scene with a run under way; contact objects are put right where the ball is.
class BallContactsTest : public ::testing::Test {
 protected:
  BallContactsTest() {
    Engine().LoadScene(kPlayingScene);
    world.Step();
    GameManager::Instance->StartGame();
    world.Seconds(0.5);  // rolling down the start piece
    GlobalValue::SetStoreDiamond(0);
    Sounds();  // forget the music
  }
  platform::Engine& Engine() { return world.Engine(); }
  BallController& Ball() { return *GameManager::Instance->Ball; }
  platform::RigidBody& Body() { return *Ball().Body(); }
  glm::vec3 BallAt() { return Ball().GetTransform().Position(); }
  /// A copy of the object on the ball, where the next physics step finds it.
  platform::GameObject& PlaceOnBall(Kind kind, const glm::vec3& offset = {0, 0, 0}) {
    return Engine().Instantiate(*ContactObjects::Template(kind), BallAt() + offset, glm::quat(1, 0, 0, 0));
  }
  std::vector<std::string> Sounds() {
    std::vector<std::string> clips;
    for (const auto& sound : Engine().GetSystem<platform::Audio>()->Recording()->TakeStarted()) {
      clips.push_back(sound.clip);
    }
    return clips;
  }
  /// The power-ups running on the ball.
  std::vector<PowerUpKind> Running() {
    std::vector<PowerUpKind> on;
    for (const PowerUp& row : PowerUps::All()) {
      if (Ball().IsUsing(row.kind)) on.push_back(row.kind);
    }
    return on;
  }
  int Vibrations() { return Engine().GetSystem<platform::AppServices>()->Headless()->Vibrations(); }
  /// Moves the ball into empty air with no gravity, still, so that a contact's effect on its velocity
  /// stands alone.
  void Float() {
    Engine().GetSystem<platform::PhysicsWorld>()->SetGravity({0, 0, 0});
    Ball().GetTransform().SetPosition({0, 80, BallAt().z});
    Body().SetVelocity({0, 0, 0});
    world.Step(1, 0.02f);
  }

  testing::TestWorld world{3};
};

TEST_F(BallContactsTest, ADiamondCountsOneOrTwoWithDoubleDiamondsAndBurstsFromThePool) {
  for (const auto& [x2, total] : std::vector<std::pair<bool, int>>{{false, 1}, {true, 3}}) {
    SCOPED_TRACE(x2);
    if (x2) Ball().ActivePowerUp(PowerUpKind::X2);
    platform::Ref<platform::GameObject> diamond(&PlaceOnBall(Kind::Diamond));
    const glm::vec3 where = diamond->GetTransform().Position();
    world.Step();
    EXPECT_EQ(GlobalValue::StoreDiamond(), total);
    EXPECT_FALSE(diamond);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CollectGem"});
    // The pool's first copy came out, at the diamond.
    const platform::GameObject* burst = HandlePollObject::Instance->Copy(x2 ? 1 : 0);
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->ActiveInHierarchy());
    EXPECT_LT(glm::distance(burst->GetTransform().Position(), where), 1e-4f);
  }
}

TEST_F(BallContactsTest, AnObstacleEndsTheRunASecondLaterUnlessTheShieldIsUp) {
  platform::Ref<platform::GameObject> obstacle(&PlaceOnBall(Kind::Obstacle));
  world.Step();
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_FALSE(Ball().Owner().ActiveSelf());  // the ball is gone at once
  EXPECT_TRUE(obstacle->ActiveSelf());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"BallExplosion"});
  EXPECT_EQ(Engine().FindObject("Explosion") != nullptr, true);
  world.Seconds(0.9);
  EXPECT_EQ(GameManager::Instance->state, State::Playing);
  world.Seconds(0.15);
  EXPECT_EQ(GameManager::Instance->state, State::GameOver);
}

TEST_F(BallContactsTest, WithTheShieldAnObstacleGoesAndTheBallRollsOn) {
  Ball().ActivePowerUp(PowerUpKind::Shield);
  world.Step();
  const float speed = glm::length(Body().Velocity());
  platform::Ref<platform::GameObject> obstacle(&PlaceOnBall(Kind::Obstacle));
  world.Step(1, 0.02f);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_FALSE(obstacle->ActiveSelf());
  EXPECT_TRUE(Ball().Owner().ActiveSelf());
  EXPECT_NEAR(glm::length(Body().Velocity()), speed, 0.5f);
  EXPECT_NE(Engine().FindObject("Explosion"), nullptr);  // the flash still shows
  world.Seconds(2);
  EXPECT_EQ(GameManager::Instance->state, State::Playing);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(BallContactsTest, BoostPadsPushOnceOrSetTheVelocity) {
  Float();
  PlaceOnBall(Kind::Boost);
  world.Step(1, 0.02f);  // the contact begins; the force goes in with the next step
  world.Step(1, 0.02f);
  // 100 units of force for one 0.02 s step on a 1 kg ball (less the body's light drag).
  EXPECT_NEAR(Body().Velocity().z, 2.0f, 0.05f);
  world.Step(5, 0.02f);
  EXPECT_NEAR(Body().Velocity().z, 2.0f, 0.05f);  // once

  Body().SetVelocity({3, 0, 0});
  PlaceOnBall(Kind::Boost2);
  world.Step(1, 0.02f);
  EXPECT_EQ(Body().Velocity(), Ball().boostForceII);
}

// Coming down on a path piece faster than the wave allows, the ball leaves it with the wave's landing
// velocity, also when it comes so fast that its sweep stops it short of the floor in the step of the
// impact: the landing is heard in that step, while the speed it came with still counts.
TEST_F(BallContactsTest, AFastLandingTakesTheWavesVelocityWhateverTheSpeed) {
  GameManager::Instance->speedBallAllow = 15;
  GameManager::Instance->vecBallHitPath = {0, 8, 0};
  for (float fall : {17.0f, 24.0f, 32.0f, 45.0f}) {
    SCOPED_TRACE(fall);
    Float();
    platform::GameObject& floor = Engine().CreateObject("Landing");
    floor.SetTag("Path");
    floor.GetTransform().SetPosition(BallAt() - glm::vec3(0, 3.3f, 0));
    floor.Add<platform::BoxCollider>().size = {8, 0.5f, 8};
    Body().SetVelocity({1, -fall, 2});
    world.Step(1, 0.02f);  // the speed read by the next frame's landing
    for (int i = 0; i < 20 && Ball().blockPath != &floor; ++i) world.Step(1, 0.02f);
    ASSERT_EQ(Ball().blockPath.Get(), &floor);
    EXPECT_EQ(Body().Velocity(), GameManager::Instance->vecBallHitPath);
    Engine().Destroy(floor);
    world.Step(1, 0.02f);
  }
}

TEST_F(BallContactsTest, AGateCountsALevelWithItsSound) {
  Float();
  platform::GameObject& gate = Engine().Instantiate(*PathPieces::Gate(1), BallAt(), kPieceRotation);
  // Moved so that its trigger is just ahead of the ball, which then drifts into it.
  const glm::vec3 trigger = gate.GetTransform().FindChild("Gate")->Position();
  gate.GetTransform().SetPosition(BallAt() + (BallAt() - trigger) + glm::vec3(0, 0, 1.5f));
  Body().SetVelocity({0, 0, 3});
  for (int i = 0; i < 120 && GameManager::Instance->currentLevel == 0; ++i) world.Step();
  EXPECT_EQ(GameManager::Instance->currentLevel, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"NextLevel"});
}

TEST_F(BallContactsTest, AFallingZoneStartsTheFallAndFromThenOnEveryTriggerIsIgnored) {
  Float();
  PlaceOnBall(Kind::Falling);
  world.Step(1, 0.02f);
  EXPECT_EQ(GameManager::Instance->state, State::Falling);
  EXPECT_TRUE(Ball().IsFalling());
  for (Kind kind : {Kind::Diamond, Kind::Obstacle, Kind::Boost2, Kind::Box}) PlaceOnBall(kind, {0, 0, 0.2f});
  world.Step(1, 0.02f);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 0);
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_TRUE(Ball().Owner().ActiveSelf());
  EXPECT_NE(Body().Velocity(), Ball().boostForceII);
}

TEST_F(BallContactsTest, ADiamondTheMagnetCaughtFliesToTheBallAtThirtyUnitsASecond) {
  // The ball frozen (as during a continue's countdown) and the diamond 10 units off.
  Body().SetKinematic(true);
  platform::Ref<platform::GameObject> diamond(&PlaceOnBall(Kind::Diamond, {0, 0, 10}));
  diamond->Add<MoveToPlayer_Magnet>();
  world.Step(10);
  EXPECT_NEAR(glm::distance(diamond->GetTransform().Position(), BallAt()), 5.0f, 1e-3f);
  world.Step(10);  // a third of a second: exactly on the ball, not past it, and collected
  EXPECT_TRUE(!diamond || glm::distance(diamond->GetTransform().Position(), BallAt()) < 1e-4f);
  world.Step(2);
  EXPECT_FALSE(diamond);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 1);
}

TEST_F(BallContactsTest, TheMagnetCatchesADiamondOnceAndOnlyDiamonds) {
  Ball().ActivePowerUp(PowerUpKind::Magnet);
  world.Step();  // the marker with its trigger shows
  platform::Ref<platform::GameObject> diamond(&PlaceOnBall(Kind::Diamond, {4, 3, 0}));
  platform::Ref<platform::GameObject> boost(&PlaceOnBall(Kind::Boost, {-4, 3, 0}));
  world.Step(1, 0.02f);
  ASSERT_TRUE(diamond);
  EXPECT_EQ(diamond->GetAll<MoveToPlayer_Magnet>().size(), 1u);
  EXPECT_EQ(boost->GetAll<MoveToPlayer_Magnet>().size(), 0u);
  // The magnet switched off and on while the diamond is inside it: no second pull.
  Ball().powerUps[PowerUpKind::Magnet].marker->SetActive(false);
  world.Step(1, 0.02f);
  EXPECT_EQ(diamond->GetAll<MoveToPlayer_Magnet>().size(), 1u);
  world.Seconds(0.5);
  EXPECT_FALSE(diamond);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 1);
}

TEST_F(BallContactsTest, ABoxTheBallBreaksGrantsThePowerUpItDrew) {
  std::set<PowerUpKind> kinds;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    platform::Ref<platform::GameObject> box(&PlaceOnBall(Kind::Box));
    world.Step(1, 0.02f);
    EXPECT_FALSE(box);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"BuyItem"});
    EXPECT_NE(Engine().FindObject("BoxFX"), nullptr);
    const std::vector<PowerUpKind> on = Running();
    ASSERT_EQ(on.size(), 1u);
    kinds.insert(on[0]);
    Ball().IGameOver();  // the power-ups off again for the next box
  }
  EXPECT_GT(kinds.size(), 1u);  // drawn, not always the same
}

// The recycler behind the ball sweeps the boxes the ball passed; things that stand or are moved about
// without a body (an obstacle, a building's wall) never meet a box.
TEST_F(BallContactsTest, ABoxTheRecyclerSweepsBreaksTheSameWayWithoutAGift) {
  const glm::vec3 recycler = Engine().FindObject("Recycler")->GetTransform().Position();
  platform::Ref<platform::GameObject> swept(
      &Engine().Instantiate(*ContactObjects::Template(Kind::Box), recycler, glm::quat(1, 0, 0, 0)));
  platform::Ref<platform::GameObject> aside(&PlaceOnBall(Kind::Box, {0, 40, 0}));
  PlaceOnBall(Kind::Obstacle, {0, 40, 0.3f});  // another trigger, far from the ball
  world.Step(1, 0.02f);
  EXPECT_FALSE(swept);
  EXPECT_TRUE(aside);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"BuyItem"});
  EXPECT_TRUE(Running().empty());
}

TEST_F(BallContactsTest, PowerUpsRunFifteenSecondsEachAndAreNotRestarted) {
  Ball().ActivePowerUp(PowerUpKind::Shield);
  world.Seconds(5);
  Ball().ActivePowerUp(PowerUpKind::Shield);  // ignored: still ends 15 s after the first
  Ball().ActivePowerUp(PowerUpKind::Magnet);
  Ball().ActivePowerUp(PowerUpKind::X2);
  world.Seconds(9.9);
  EXPECT_EQ(Running().size(), kPowerUpCount);
  world.Seconds(0.2);
  EXPECT_FALSE(Ball().IsUsing(PowerUpKind::Shield));
  EXPECT_TRUE(Ball().IsUsing(PowerUpKind::Magnet) && Ball().IsUsing(PowerUpKind::X2));
  EXPECT_TRUE(Ball().powerUps[PowerUpKind::Shield].marker->ActiveSelf() == false &&
              Ball().powerUps[PowerUpKind::Magnet].marker->ActiveSelf());
  world.Seconds(5);
  EXPECT_FALSE(Ball().IsUsing(PowerUpKind::Magnet) || Ball().IsUsing(PowerUpKind::X2));
}

TEST_F(BallContactsTest, AGameOverSwitchesEveryPowerUpOffAndAContinueGivesNoneBack) {
  Ball().ActivePowerUp(PowerUpKind::Shield);
  Ball().ActivePowerUp(PowerUpKind::Magnet);
  Ball().ActivePowerUp(PowerUpKind::X2);
  world.Seconds(5);
  GameManager::Instance->GameOver();
  EXPECT_TRUE(Running().empty());
  GameManager::Instance->Continue();
  world.Seconds(12);
  EXPECT_TRUE(Running().empty());
  Ball().ActivePowerUp(PowerUpKind::Shield);  // fired afresh after the continue, it runs its full time
  world.Seconds(14.9);
  EXPECT_TRUE(Ball().IsUsing(PowerUpKind::Shield));
}

}  // namespace
}  // namespace rollway
