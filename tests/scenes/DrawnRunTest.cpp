/*
 * Checks that what is shown on screen moves smoothly although physics steps less often than frames
 * are drawn. The fixture starts a run, lets it reach speed and keeps the ball's and the camera's
 * transforms. The tests then compare two poses of the same transform, the physics one it holds and
 * the drawn one the engine works out, frame by frame in a steady run and across a respawn.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

/// A run as the window draws it, at a steady 60 frames a second over 50 physics steps a second.
class DrawnRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine().LoadScene(kPlayingScene);
    world.Step();
    GameManager::Instance->StartGame();
    world.Seconds(3);  // rolling at speed
    ball = &engine().FindObject("Ball")->GetTransform();
    camera = &engine().FindComponent<platform::Camera>()->GetTransform();
  }
  platform::Engine& engine() { return world.Engine(); }
  glm::vec3 Drawn(const platform::Transform& transform) { return engine().Drawn().Position(transform); }

  testing::TestWorld world;
  const platform::Transform* ball = nullptr;
  const platform::Transform* camera = nullptr;
};

TEST_F(DrawnRunTest, TheBallAndTheCameraAdvanceEvenlyEveryFrame) {
  for (const platform::Transform* followed : {ball, camera}) {
    SCOPED_TRACE(followed == ball ? "the ball" : "the camera");
    std::vector<float> drawn, physics;
    glm::vec3 lastDrawn = Drawn(*followed), lastPhysics = followed->Position();
    for (int frame = 0; frame < 30; ++frame) {
      world.Step();
      drawn.push_back(glm::distance(Drawn(*followed), lastDrawn));
      physics.push_back(glm::distance(followed->Position(), lastPhysics));
      lastDrawn = Drawn(*followed);
      lastPhysics = followed->Position();
    }
    // Thirty frames at 60 a second last half a second, which holds 25 physics steps, so 5 frames
    // pass without one. This proves the run really has the stutter that the drawn pose must hide.
    int repeated = 0;
    for (float advance : physics) repeated += advance == 0 ? 1 : 0;
    EXPECT_EQ(repeated, 5) << "the physics pose stands still in every sixth frame";
    // Starts at 1 because each advance is compared with the one before. An advance of 0.2 may
    // differ from its neighbour by 0.024 at most.
    for (std::size_t i = 1; i < drawn.size(); ++i) {
      ASSERT_GT(drawn[i], 0.05f) << "frame " << i << " shows a new picture";
      EXPECT_NEAR(drawn[i], drawn[i - 1], 0.12f * drawn[i]) << "frame " << i;
    }
  }
}

TEST_F(DrawnRunTest, ARespawnIsDrawnWhereTheBallIsPutNotOnTheWayThere) {
  const glm::vec3 before = ball->Position();
  GameManager::Instance->Continue();
  const glm::vec3 put = ball->Position();
  ASSERT_GT(glm::distance(put, before), 1) << "the ball was moved back";
  // No step has run since the respawn, so the drawn pose must already have dropped the old place.
  EXPECT_EQ(Drawn(*ball), put);
  for (int frame = 0; frame < 5; ++frame) {
    world.Step();
    EXPECT_LT(glm::distance(Drawn(*ball), ball->Position()), 1e-4f) << "frame " << frame;
  }
}

}  // namespace
}  // namespace rollway
