#include <gtest/gtest.h>

#include <vector>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

// The islands round the Playing scene's path: in a run, every one of them comes closer to the
// camera far slower than the ball goes down the path, so the path's speed shows against them.
TEST(IslandsTest, InARunEveryIslandComesCloserFarSlowerThanTheBallTravels) {
  testing::TestWorld world;
  platform::Engine& engine = world.Engine();
  engine.LoadScene(kPlayingScene);
  world.Step();
  platform::GameObject& islands = *engine.FindObject("Islands");
  platform::GameObject& camera = *engine.FindObject("CameraRig");
  const auto& children = islands.GetTransform().Children();
  ASSERT_EQ(children.size(), 8u);
  std::vector<float> ahead;
  for (const platform::Transform* island : children) {
    ahead.push_back(island->Position().z - camera.GetTransform().Position().z);
  }
  GameManager::Instance->StartGame();
  const float from = GameManager::Instance->Ball->GetTransform().Position().z;
  world.Seconds(8);
  const float travelled = GameManager::Instance->Ball->GetTransform().Position().z - from;
  ASSERT_GT(travelled, 20) << "the ball is on its way";
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "island " << i + 1);
    const float closer = ahead[i] - (children[i]->Position().z - camera.GetTransform().Position().z);
    EXPECT_GT(closer, 0) << "it comes closer";
    EXPECT_LT(closer, travelled * 0.15f) << "at a small share of the ball's speed";
  }
}

}  // namespace
}  // namespace rollway
