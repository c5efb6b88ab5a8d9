/*
 * Steps a small simulated world frame by frame and checks how a rolling ball behaves from freeze
 * to respawn, along with its skin, trail, shadow and saved values. The fixture builds the manager
 * and a fully equipped ball; a test places floors, calls Play() to leave the frozen state, sets a
 * velocity or tilt, and steps before reading results, since components react during a step. State
 * passes between ball and manager through the manager's state and distance and the ball's last
 * path piece. Tests about motion alone switch gravity off, so no floor is needed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <limits>

#include "ball/BallController.h"
#include "ball/BallShadow.h"
#include "game/DevMode.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/storage/Preferences.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using State = GameManager::State;

class BallControllerTest : public ::testing::Test {
 protected:
  // Runs after the world member is built, as every object comes from its engine. The three skins
  // give valid indices 0 to 2, which the skin test relies on, and the 0.5 radius enters the height
  // sums of the floor tests.
  BallControllerTest() {
    platform::Engine& engine = world.Engine();
    manager = &engine.CreateObject("GameManager").Add<GameManager>();
    platform::GameObject& object = engine.CreateObject("Ball");
    object.SetTag("Player");
    object.GetTransform().SetPosition({0, 10, 0});
    body = &object.Add<platform::RigidBody>();
    object.Add<platform::SphereCollider>().radius = 0.5f;
    renderer = &object.Add<platform::MeshRenderer>();
    trail = &object.Add<platform::TrailRenderer>();
    ball = &object.Add<BallController>();
    ball->ballTrailRenderer = *trail;
    for (int i = 0; i < 3; ++i)
      ball->ballSkinMaterials.push_back(platform::Material::Create("skin" + std::to_string(i)));
  }
  // The method hides the type of the same name inside the fixture, so the type must stay qualified
  // here.
  platform::Input& Input() { return *world.Engine().GetSystem<platform::Input>(); }
  /// A static floor tagged "Path" under the ball.
  platform::GameObject& Floor(const glm::vec3& centre, const glm::vec3& size, const char* tag = "Path") {
    platform::GameObject& floor = world.Engine().CreateObject("Floor");
    floor.SetTag(tag);
    floor.GetTransform().SetPosition(centre);
    // The box is centred on the object, so its top lies at centre.y + size.y / 2: a floor at y 0
    // with height 1 has its top at 0.5.
    floor.Add<platform::BoxCollider>().size = size;
    return floor;
  }
  void Play() {
    world.Step();  // before the first frame: frozen, found by the manager
    manager->StartGame();
  }
  glm::vec3 Position() { return ball->GetTransform().Position(); }

  // Owns every object that the raw pointers below refer to, so they are valid only as long as this
  // member lives.
  testing::TestWorld world;
  GameManager* manager = nullptr;
  platform::RigidBody* body = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  platform::TrailRenderer* trail = nullptr;
  BallController* ball = nullptr;
};

TEST_F(BallControllerTest, FrozenUntilPlayThenReleasedStill) {
  world.Step(10);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(Position(), glm::vec3(0, 10, 0));
  EXPECT_EQ(manager->ballObj.Get(), &ball->Owner());
  manager->StartGame();
  // No step lies between the call and this check: StartGame itself releases the body.
  EXPECT_FALSE(body->IsKinematic());
  world.Step(30);
  EXPECT_LT(Position().y, 9.5f);  // gravity has it now
}

TEST_F(BallControllerTest, AfterARestartTheBallIsNeverFrozen) {
  // Must be set before the first step; StartGame is not called here, so the flag alone has to
  // release the ball.
  GlobalValue::restartAndStartGameImmediately = true;
  world.Step();
  EXPECT_FALSE(body->IsKinematic());
}

TEST_F(BallControllerTest, SteersByTiltOncePerPhysicsStepWithoutLimit) {
  body->useGravity = false;
  Play();
  struct Case {
    float tilt;
    float perStep;
  };
  // The expected move is tilt * 0.145 per step: 0.5 gives 0.0725, and 16 gives 2.32, which a clamp
  // on the tilt would cut short.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.0725f}, Case{-1.0f, -0.145f}, Case{16.0f, 2.32f}}) {
    SCOPED_TRACE(c.tilt);
    Input().SetTilt({c.tilt, 0, -1});
    const float before = Position().x;
    world.Step(1, 0.02f);  // exactly one physics step
    EXPECT_NEAR(Position().x - before, c.perStep, 1e-4f);
  }
  manager->Gamepause();
  // The tilt of 16 is still set, so five more steps would carry the ball 11.6 sideways if steering
  // went on during the pause.
  const float paused = Position().x;
  world.Step(5, 0.02f);
  EXPECT_EQ(Position().x, paused);
}

TEST_F(BallControllerTest, TheTrailShowsOnlyAboveTwenty) {
  body->useGravity = false;
  Play();
  // Exactly 20 is still too slow. The slow case comes last so that the trail has to be switched
  // off again after 20.5 turned it on.
  for (const auto& [speed, shown] :
       std::vector<std::pair<float, bool>>{{20.0f, false}, {20.5f, true}, {3, false}}) {
    SCOPED_TRACE(speed);
    body->SetVelocity({0, 0, speed});
    world.Step();
    EXPECT_EQ(trail->Enabled(), shown);
  }
}

TEST_F(BallControllerTest, DistanceIsTheClampedTruncatedZWhilePlaying) {
  body->useGravity = false;
  Play();
  struct Case {
    float z;
    int distance;
  };
  // A negative z clamps to 0, fractions are cut rather than rounded (0.99 gives 0), and 3e12, too
  // large for an int, saturates at the maximum.
  for (const Case& c :
       {Case{-5, 0}, Case{12.7f, 12}, Case{0.99f, 0}, Case{3e12f, std::numeric_limits<int>::max()}}) {
    SCOPED_TRACE(c.z);
    ball->GetTransform().SetPosition({0, 10, c.z});
    world.Step();
    EXPECT_EQ(manager->ballDistance, c.distance);
  }
  manager->BallFalling();
  ball->GetTransform().SetPosition({0, 10, 500});
  world.Step();
  EXPECT_EQ(manager->ballDistance, std::numeric_limits<int>::max());  // stops when the state leaves Playing
}

TEST_F(BallControllerTest, FallsAfterMoreThanFourSecondsWithoutGroundAndTheGameOverStopsTheFall) {
  body->useGravity = false;  // floating with nothing below: never any ground
  Play();
  // The checks bracket the four-second limit: at 3.95 the game still plays, at 4.05 the ball
  // falls. By the last check about 2.5 seconds of falling have passed, so a fall left running
  // would have reached its end.
  world.Seconds(3.95);
  EXPECT_EQ(manager->state, State::Playing);
  world.Seconds(0.1);
  EXPECT_EQ(manager->state, State::Falling);
  EXPECT_TRUE(ball->IsFalling());
  world.Seconds(1.0);
  EXPECT_EQ(manager->state, State::GameOver);
  world.Seconds(1.5);  // past the fall's two seconds: the game over stopped it first
  EXPECT_TRUE(ball->Owner().ActiveSelf());
  EXPECT_FALSE(ball->IsPlaying());
}

TEST_F(BallControllerTest, GroundBelowKeepsTheFallAway) {
  Floor({0, 0, 0}, {10, 1, 10});
  // The ball's underside is at 0.7, just 0.2 above the floor's top. Six seconds then exceed the
  // four-second limit, and the counter must read exactly 0, not merely stay low.
  ball->GetTransform().SetPosition({0, 1.2f, 0});
  Play();
  world.Seconds(6);
  EXPECT_EQ(manager->state, State::Playing);
  EXPECT_EQ(ball->NoTouchPathTime(), 0);
}

TEST_F(BallControllerTest, RespawnsOnTheLastPieceOrAtTheStart) {
  Play();
  platform::GameObject& piece = world.Engine().CreateObject("Piece");
  // This piece has no collider and no scale, so the respawn is simply its position plus one up and
  // one forward: (5, -3, 50) gives (5, -2, 51).
  piece.GetTransform().SetPosition({5, -3, 50});
  ball->blockPath = piece;
  ball->Owner().SetActive(false);
  manager->Continue();
  EXPECT_EQ(Position(), glm::vec3(5, -2, 51));
  EXPECT_TRUE(ball->Owner().ActiveSelf());
  EXPECT_TRUE(body->IsKinematic());

  // The step lets the destruction take effect. The piece was not tagged "Path" and no other floor
  // exists, so the start position is the last resort.
  world.Engine().Destroy(piece);
  world.Step();
  manager->Continue();
  EXPECT_EQ(Position(), glm::vec3(0, 10, 0));
}

TEST_F(BallControllerTest, ARespawnOnAFloorIsNearItsStartAndAGoneFloorGivesTheNearestLeft) {
  Play();
  // A floor's middle may hold an obstacle; its start is where the ball goes back to.
  platform::GameObject& floor = Floor({0, 0, 20}, {1, 1, 1});
  // The size sits in the scale here, with a unit collider. The floor spans z 10 to 30 and its top
  // is at 0.25; the ball returns one past the start and 0.6 above the top, hence (0, 0.85, 11).
  floor.GetTransform().SetLocalScale({6, 0.5f, 20});
  platform::GameObject& farther = Floor({0, -10, 200}, {1, 1, 1});
  farther.GetTransform().SetLocalScale({6, 0.5f, 20});
  // Created after the farther one, so taking the first floor found would fail. It starts at z 50
  // with its top at -4.75, which gives (0, -4.15, 51).
  platform::GameObject& nearer = Floor({0, -5, 60}, {1, 1, 1});
  nearer.GetTransform().SetLocalScale({6, 0.5f, 20});
  ball->blockPath = floor;
  manager->Continue();
  EXPECT_TRUE(glm::all(glm::epsilonEqual(Position(), glm::vec3(0, 0.85f, 11), 1e-4f)));
  world.Engine().Destroy(floor);
  world.Step();
  manager->Continue();  // the floor left nearest to where the ball last had ground (its start here)
  EXPECT_TRUE(glm::all(glm::epsilonEqual(Position(), glm::vec3(0, -4.15f, 51), 1e-4f)));
}

TEST_F(BallControllerTest, WearsThePickedSkinAndIgnoresAnUnknownOne) {
  GlobalValue::SetBallPickedID(2);
  world.Step();
  EXPECT_EQ(renderer->DrawnMaterial(), ball->ballSkinMaterials[2]);
  // Index 7 is past the three skins, so the call must leave the current material in place.
  GlobalValue::SetBallPickedID(7);
  ball->SetBallSkin();
  EXPECT_EQ(renderer->DrawnMaterial(), ball->ballSkinMaterials[2]);
}

TEST_F(BallControllerTest, LandingOnAPathPieceTamesTheVelocity) {
  platform::GameObject& floor = Floor({0, 0, 0}, {40, 1, 40});
  // The limit separates the two cases by total speed: (3, -5, 4) is about 7.1 long and (12, -10,
  // 8) about 17.5, though none of its components reaches 15 alone.
  manager->speedBallAllow = 15;
  manager->vecBallHitPath = {0, -1, 9};
  struct Case {
    glm::vec3 velocity;
    bool fast;
  };
  // Slow: only the sideways part goes; fast: the wave's landing velocity replaces it all.
  for (const Case& c : {Case{{3, -5, 4}, false}, Case{{12, -10, 8}, true}}) {
    SCOPED_TRACE(c.velocity.x);
    // The ball's underside starts 0.6 above the floor, leaving time in the air for a frame to read
    // the speed before contact.
    ball->GetTransform().SetPosition({0, 1.6f, 0});
    // Both the loop below and the assertion after it take a set piece as the sign of a landing, so
    // the previous case's piece must go.
    ball->blockPath.Reset();
    Play();
    body->SetVelocity(c.velocity);
    world.Step();  // speed is read from the frame before the landing
    // Stops at the first contact, before further rolling can alter the velocity; the cap of 20
    // steps turns a missed landing into a failure instead of an endless loop.
    for (int i = 0; i < 20 && !ball->blockPath; ++i) world.Step(1, 0.02f);
    ASSERT_EQ(ball->blockPath.Get(), &floor);
    // The reaction runs after the step that found the contact: what it set is what the body has.
    const glm::vec3 after = body->Velocity();
    if (c.fast) {
      EXPECT_TRUE(glm::all(glm::epsilonEqual(after, glm::vec3(0, -1, 9), 1e-4f)));
    } else {
      EXPECT_EQ(after.x, 0);
      EXPECT_GT(after.z, 2);  // forward motion kept (less what the landing's friction took)
      EXPECT_LE(after.z, 4.01f);
    }
    // Leaves the playing state so that the next case's Play() starts from the menu.
    manager->state = State::Menu;
  }
}

TEST_F(BallControllerTest, OtherSolidsAreNotPathPieces) {
  Floor({0, 0, 0}, {40, 1, 40}, "Untagged");
  ball->GetTransform().SetPosition({0, 1.6f, 0});
  Play();
  // The gap of 0.6 closes in at most 0.2 seconds at this speed and the steps cover 0.4, so the
  // ball does land. Only the tag differs from a path piece, and the sideways motion must survive.
  body->SetVelocity({4, -3, 0});
  world.Step(20, 0.02f);
  EXPECT_FALSE(ball->blockPath);
  EXPECT_GT(std::abs(body->Velocity().x), 1.0f);
}

TEST_F(BallControllerTest, TheShadowLiesFlatUnderTheBallShrinkingAndFadingWithHeightTillNoFloorIsInReach) {
  Floor({0, 0, 0}, {20, 1, 40});  // its top at y 0.5
  platform::GameObject& object = world.Engine().CreateObject("Shadow");
  auto& spot = object.Add<platform::MeshRenderer>();
  auto& shadow = object.Add<BallShadow>();
  shadow.ball = ball->Owner();
  const glm::quat flat = glm::normalize(platform::EulerToQuaternion({90, 0, 0}));
  auto expectLaid = [&](float ballHeight) {
    // The gap is the height less the floor's top (0.5) and the radius (0.5), never below 0. At
    // height 1 the fade is 1 and the scale is the full size; at height 4 the gap is 3. As the fade
    // nears 0 the scale nears half the size, while the opacity goes to nothing.
    const float fade = 1 - std::max(ballHeight - 0.5f - 0.5f, 0.0f) / shadow.reach;
    const float scale = shadow.size * (0.5f + 0.5f * fade);
    EXPECT_TRUE(spot.Enabled());
    EXPECT_NEAR(object.GetTransform().Position().y, 0.53f, 1e-4f);
    EXPECT_NEAR(object.GetTransform().Position().x, Position().x, 1e-4f);
    EXPECT_NEAR(object.GetTransform().Position().z, Position().z, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(glm::abs(glm::dot(object.GetTransform().Rotation(), flat)), 1, 1e-5f);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, scale, 1e-4f);
    EXPECT_EQ(object.GetTransform().LocalScale().z, 1);
    EXPECT_NEAR(spot.DrawnMaterial()->color.a, shadow.opacity * fade, 1e-4f);
  };
  // The ball frozen before play: the shadow finds the floor with its own ray.
  for (const float height : {1.0f, 4.0f, 9.0f}) {
    SCOPED_TRACE(height);
    ball->GetTransform().SetPosition({1.5f, height, 3});
    world.Step();
    expectLaid(height);
  }
  // Turned by something else, it lies down again.
  object.GetTransform().SetRotation(platform::EulerToQuaternion({0, 30, 0}));
  world.Step();
  expectLaid(9);
  ball->GetTransform().SetPosition({1.5f, 14, 3});  // the floor is beyond its reach
  world.Step();
  EXPECT_FALSE(spot.Enabled());
  // Rolling on the floor in play, the ball's own fall check finds the floor for it.
  ball->GetTransform().SetPosition({-2, 1.01f, 0});
  manager->StartGame();
  // Compared with the ball's position after each frame, so a shadow trailing one frame behind a
  // moving ball would show up.
  for (int frame = 0; frame < 20; ++frame) {
    world.Step();
    ASSERT_TRUE(ball->GroundBelow().has_value());
    expectLaid(Position().y);
  }
  // Another ball, with no controller of its own: the shadow follows it.
  platform::GameObject& other = world.Engine().CreateObject("Other");
  // Still above the 20 by 40 floor, so there is ground for the shadow to lie on.
  other.GetTransform().SetPosition({6, 3, 8});
  shadow.ball = other;
  world.Step();
  EXPECT_NEAR(object.GetTransform().Position().x, 6, 1e-4f);
  EXPECT_NEAR(object.GetTransform().Position().z, 8, 1e-4f);
}

TEST_F(BallControllerTest, TheRKeyClearsEverySavedValueOnlyWithTheDeveloperKeys) {
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "developer keys on" : "developer keys off");
    DevMode::enabled = dev;
    // Differs from 100, the value read once nothing is saved, so the clearing is visible. The case
    // without developer keys runs first and must keep the 5.
    GlobalValue::SetStoreDiamond(5);
    world.Step();
    Input().PressKey(platform::Key::R);
    world.Step();
    EXPECT_EQ(GlobalValue::StoreDiamond(), dev ? 100 : 5);
    EXPECT_EQ(world.Engine().GetPreferences()->Entries().empty(), dev);
  }
  // The flag is static and outlives the fixture, so it is put back for the tests that follow.
  DevMode::enabled = false;
}

}  // namespace
}  // namespace rollway
