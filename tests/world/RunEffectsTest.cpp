#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/PowerUps.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Label.h"
#include "scenes/ContactObjects.h"
#include "support/TestWorld.h"
#include "ui/LevelBanner.h"
#include "world/CameraFollow.h"
#include "world/CameraShake.h"
#include "world/RunEffects.h"
#include "world/SpeedFieldOfView.h"

namespace rollway {
namespace {

using Kind = ContactObjects::Kind;

/// The playing scene with a run under way, the ball rolling down the start piece; what happens is put
/// right where the ball is.
class RunEffectsTest : public ::testing::Test {
 protected:
  explicit RunEffectsTest(std::uint64_t seed = 3) : world(seed) {
    Engine().LoadScene(kPlayingScene);
    world.Step();
    // The camera takes the run's view at once, not in a glide from the menu's, so that from here on
    // only the effects move it.
    Engine().FindComponent<CameraFollow>()->menuGlideTime = 0;
    GameManager::Instance->StartGame();
    world.Seconds(0.5);
  }
  platform::Engine& Engine() { return world.Engine(); }
  BallController& Ball() { return *GameManager::Instance->Ball; }
  glm::vec3 BallAt() { return Ball().GetTransform().Position(); }
  RunEffects& Effects() { return *RunEffects::Instance; }
  platform::Camera& Camera() { return *Effects().camera; }
  platform::GameObject& PlaceOnBall(Kind kind, const glm::vec3& offset = {0, 0, 0}) {
    return Engine().Instantiate(*ContactObjects::Template(kind), BallAt() + offset, glm::quat(1, 0, 0, 0));
  }
  /// A level gate's trigger where the ball is.
  void GateOnBall() {
    platform::GameObject& gate = Engine().CreateObject("Gate");
    gate.SetTag("NextLevel");
    gate.GetTransform().SetPosition(BallAt());
    auto& trigger = gate.Add<platform::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {4, 4, 1};
  }
  std::vector<platform::ParticleSystem::LiveBurst> Bursts(const std::string& name) {
    std::vector<platform::ParticleSystem::LiveBurst> found;
    for (const auto& burst : Effects().particles->LiveBursts()) {
      if (burst.name == name) found.push_back(burst);
    }
    return found;
  }

  testing::TestWorld world;
};

TEST_F(RunEffectsTest, TheViewWidensWithTheBallsSpeedAndNarrowsBackWhenTheRunStops) {
  auto& view = *Camera().Owner().Get<SpeedFieldOfView>();
  const float rest = view.RestFieldOfView();
  EXPECT_EQ(rest, 60);
  float last = rest;
  for (float speed : {10.0f, 15.0f, 20.0f}) {
    SCOPED_TRACE(speed);
    EXPECT_GT(view.TargetFor(speed), last) << "faster, wider";
    last = view.TargetFor(speed);
  }
  EXPECT_EQ(view.TargetFor(0), rest);
  EXPECT_LE(view.TargetFor(100), rest + view.widening) << "only a little wider";

  // Going fast for a while: the camera's own view has eased out toward the target.
  for (int i = 0; i < 120; ++i) {
    Ball().Body()->SetVelocity({0, 0, 20});
    world.Step();
  }
  EXPECT_NEAR(Camera().fieldOfView, view.TargetFor(20), 0.3f);
  EXPECT_GT(Camera().fieldOfView, rest + 3);

  GameManager::Instance->Gamepause();
  world.Seconds(0.1);  // paused, game time stands still: nothing eases
  GameManager::Instance->UnPause();
  GameManager::Instance->GameOverDelay(0);
  world.Seconds(3);
  EXPECT_NEAR(Camera().fieldOfView, rest, 0.1f) << "back at rest once the run is over";
}

TEST_F(RunEffectsTest, AGateShowsTheLevelItLeadsToOnTheBannerAsTheHudDoes) {
  // The HUD up, as a player's Play shows it, and the ad banner come in over the top of the screen;
  // the ball held where it is, short of the path's own first gate.
  Engine().FindObject("Canvas/StartMenu")->SetActive(false);
  Engine().FindObject("Canvas/HUD")->SetActive(true);
  Ball().Body()->SetKinematic(true);
  world.Seconds(3);
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    GateOnBall();
    world.Step(2);
    ASSERT_EQ(GameManager::Instance->currentLevel, level);
    const LevelBanner& banner = *Effects().banner;
    EXPECT_EQ(banner.Text(), "LEVEL " + std::to_string(level));
    EXPECT_EQ(banner.Text(), Engine().FindObject("Canvas/HUD/Level")->Get<platform::Label>()->GetText());
    EXPECT_TRUE(Engine().FindObject("Canvas/LevelBanner")->ActiveInHierarchy());
    EXPECT_GT(Effects().FlashNow().a, 0) << "and the screen flashes";
    // Clear of the HUD's labels, which an ad banner at the top pushes down.
    const platform::Rect shown = banner.label->ScreenRect();
    for (const char* hud : {"Canvas/HUD/Distance", "Canvas/HUD/Level"}) {
      const platform::Rect label = Engine().FindObject(hud)->Get<platform::Label>()->ScreenRect();
      EXPECT_TRUE(shown.y >= label.y + label.height || shown.y + shown.height <= label.y)
          << hud << " at " << label.y << " to " << label.y + label.height << ", the banner at " << shown.y
          << " to " << shown.y + shown.height;
    }
    world.Seconds(2.5);
    EXPECT_EQ(banner.Text(), "") << "gone after a while";
    EXPECT_FALSE(Engine().FindObject("Canvas/LevelBanner")->ActiveInHierarchy());
    EXPECT_EQ(Camera().tint.a, 0) << "the flash is over";
  }
}

TEST_F(RunEffectsTest, ADiamondTakenSparklesWhereItWas) {
  platform::GameObject& diamond = PlaceOnBall(Kind::Diamond, {0, 0.2f, 0.3f});
  const glm::vec3 where = diamond.GetTransform().Position();
  world.Step();
  const auto sparkles = Bursts("sparkles");
  ASSERT_EQ(sparkles.size(), 1u);
  EXPECT_EQ(sparkles[0].origin, where);
  EXPECT_EQ(sparkles[0].count, Effects().sparkles.count);
  for (const auto& p : Effects().particles->Particles()) {
    EXPECT_LT(glm::distance(p.position, where), 1.0f) << "they start round it";
  }
  world.Seconds(1);
  EXPECT_TRUE(Bursts("sparkles").empty()) << "and die away";
}

TEST_F(RunEffectsTest, AnObstacleHitBurstsAtTheBallAndShakesThePictureNotTheCamera) {
  struct Case {
    bool shield;
    const char* burst;
  };
  for (const Case& c : {Case{true, "shield-sparks"}, Case{false, "sparks"}}) {
    SCOPED_TRACE(c.burst);
    if (c.shield) Ball().ActivePowerUp(PowerUpKind::Shield);
    Ball().powerUps[PowerUpKind::Shield].isUsing = c.shield;
    const glm::vec3 ball = BallAt();
    PlaceOnBall(Kind::Obstacle);
    world.Step();
    const auto burst = Bursts(c.burst);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_LT(glm::distance(burst[0].origin, ball), 1.0f);
    const CameraShake& shake = *Effects().shake;
    EXPECT_GT(shake.TimeLeft(), 0);

    // While it shakes the picture moves and the camera does not turn (where it stands is the run's
    // own: EffectsChangeNothingARunDoes).
    const glm::quat rest = Camera().GetTransform().Rotation();
    float moved = 0;
    while (shake.TimeLeft() > 0) {
      world.Step();
      moved = std::max(moved, glm::length(Camera().screenOffset));
      EXPECT_EQ(Camera().GetTransform().Rotation(), rest);
    }
    EXPECT_GT(moved, 2) << "pixels";
    EXPECT_EQ(Camera().screenOffset, glm::vec2(0, 0)) << "and then the picture sits where it was";
    world.Seconds(1);
  }
}

TEST_F(RunEffectsTest, ABoostShakesAndSendsStreaksPastTheCameraForAMoment) {
  PlaceOnBall(Kind::Boost, {0, -0.4f, 0});
  world.Step(3);
  EXPECT_GT(Effects().shake->TimeLeft(), 0);
  const auto streaks = Bursts("streaks");
  ASSERT_FALSE(streaks.empty());
  // Where they started, from where the camera is now (it has moved a step or two since).
  const glm::vec3 eye = Camera().GetTransform().Position();
  const glm::vec3 forward = Camera().GetTransform().Rotation() * glm::vec3(0, 0, 1);
  for (const auto& streak : streaks) {
    const glm::vec3 from = streak.origin - eye;
    const float ahead = glm::dot(from, forward);
    EXPECT_GT(ahead, Effects().streakAhead.x - 1) << "ahead of the camera";
    EXPECT_GT(glm::length(from - forward * ahead), Effects().streakRing.x - 1)
        << "never on its line of sight";
  }
  world.Seconds(1.5);
  EXPECT_EQ(Effects().StreaksLeft(), 0);
  EXPECT_TRUE(Bursts("streaks").empty());
}

/// The same run twice, once with every effect switched off: a run plays the same whatever they do.
TEST(RunEffectsRunTest, EffectsChangeNothingARunDoes) {
  auto run = [](bool effects) {
    testing::TestWorld world(5);
    world.Engine().LoadScene(kPlayingScene);
    world.Step();
    if (!effects) world.Engine().Destroy(*world.Engine().FindObject("RunEffects"));
    world.Step();
    EXPECT_EQ(static_cast<bool>(RunEffects::Instance), effects);
    GameManager::Instance->StartGame();
    std::vector<glm::vec3> poses;
    for (int i = 0; i < 40; ++i) {
      world.Seconds(0.25);
      // A boost, a hit with the shield, a diamond and a gate every second, where the ball is.
      if (i % 4 == 0) {
        BallController& ball = *GameManager::Instance->Ball;
        ball.ActivePowerUp(PowerUpKind::Shield);
        const glm::vec3 at = ball.GetTransform().Position();
        for (Kind kind : {Kind::Boost, Kind::Obstacle, Kind::Diamond}) {
          world.Engine().Instantiate(*ContactObjects::Template(kind), at + glm::vec3(0, 0, 1),
                                     glm::quat(1, 0, 0, 0));
        }
      }
      poses.push_back(GameManager::Instance->Ball->GetTransform().Position());
      poses.push_back(GameManager::Instance->cameraFollow->GetTransform().Position());
    }
    return poses;
  };
  EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace rollway
