#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <vector>

#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/PowerUps.h"
#include "platform/core/Engine.h"
#include "platform/core/ScratchFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scenes/Scenes.h"
#include "world/HandleSpawnAndSpeed.h"
#include "world/WorldOrigin.h"

namespace rollway {
namespace {

/// A run in the playing scene with the autopilot at the wheel; a lost run is continued, as a player
/// would, so that it goes on as far as asked.
class AutopilotRun {
 public:
  explicit AutopilotRun(std::uint64_t seed) : host_({data_.Path(), seed}) {
    host_.GetAutopilot().enabled = true;
    Engine().LoadScene(kPlayingScene);
    Engine().Frame(1.0f / 60);
    GameManager::Instance->StartGame();
  }
  platform::Engine& Engine() { return host_.GetEngine(); }
  platform::PhysicsWorld& Physics() { return host_.GetPhysics(); }
  void Frame() {
    GameManager& game = *GameManager::Instance;
    if (game.state == GameManager::State::GameOver) {
      game.Continue();
      game.Ball->IPlay();
    }
    // Obstacles pass: a run as long as asked for, without a way round every one the autopilot misses.
    game.Ball->powerUps[PowerUpKind::Shield].isUsing = true;
    Engine().Frame(1.0f / 60);
  }
  glm::vec3 Ball() const { return GameManager::Instance->Ball->GetTransform().Position(); }

 private:
  platform::ScratchFolder data_;
  GameHost host_;
};

/// Of the ball's continuous-collision sweeps over `frames` frames, the share that had to be run.
double SweepsRunShare(AutopilotRun& run, int frames) {
  const platform::PhysicsWorld::SweepCounts before = run.Physics().Sweeps();
  for (int i = 0; i < frames; ++i) run.Frame();
  const platform::PhysicsWorld::SweepCounts after = run.Physics().Sweeps();
  const double ran = static_cast<double>(after.run - before.run);
  return ran / std::max(1.0, ran + static_cast<double>(after.skipped - before.skipped));
}

// Twelve kilometres down the path the world is still near the origin, so the physics proves the ball's
// sweeps clear as often as in the run's first minute (where the sweeps' tolerance grew with the
// coordinates, past about nine kilometres every sweep ran), and the run's distance still counts from
// its start.
TEST(WorldOriginTest, TwelveKilometresOnTheWorldIsNearTheOriginAndPlaysAsAtTheStart) {
  AutopilotRun run(1);
  const double nearShare = SweepsRunShare(run, 3600);
  float farthest = 0;
  for (int frames = 0; frames < 90000 && GameManager::Instance->ballDistance < 12000; ++frames) {
    run.Frame();
    const glm::vec3 at = glm::abs(run.Ball());
    farthest = std::max({farthest, at.x, at.y, at.z});
  }
  ASSERT_GE(GameManager::Instance->ballDistance, 12000);
  const double farShare = SweepsRunShare(run, 3600);
  // A piece's length at most past the distance at which the world is brought back.
  EXPECT_LT(farthest, WorldOrigin().shiftBeyond + 40);
  EXPECT_LT(farShare, nearShare * 2 + 0.05) << "near the start " << nearShare;
  // Where the ball is now, plus what the world was shifted by, is how far it has come.
  EXPECT_NEAR(run.Ball().z + WorldOrigin::Shifted().z, GameManager::Instance->ballDistance, 1.0);
}

/// What a player could tell of a run: how far the ball has come, frame by frame, counted from the start.
struct Played {
  std::vector<glm::dvec3> path;
  std::int32_t distance = 0;
  int pieces = 0;
  int diamonds = 0;
  int shifts = 0;
};

Played Play(std::uint64_t seed, float shiftBeyond) {
  AutopilotRun run(seed);
  WorldOrigin::Instance->shiftBeyond = shiftBeyond;
  Played played;
  const int diamonds = GlobalValue::StoreDiamond();
  for (int frame = 0; frame < 3600; ++frame) {
    run.Frame();
    played.path.push_back(glm::dvec3(run.Ball()) + WorldOrigin::Shifted());
  }
  played.distance = GameManager::Instance->ballDistance;
  played.pieces = HandleSpawnAndSpeed::Instance->PiecesCreated();
  played.diamonds = GlobalValue::StoreDiamond() - diamonds;
  played.shifts = WorldOrigin::Instance->Shifts();
  return played;
}

// A minute of play shifted back every 50 units against the same minute never shifted: the ball keeps to
// the same path within a millimetre for as long as float rounding lets two runs agree (a dozen seconds,
// over several shifts), and over the minute it comes as far, past as many pieces, taking about as many
// diamonds (rounding tips a close call now and then).
TEST(WorldOriginTest, AShiftedRunPlaysAsOneNeverShifted) {
  for (std::uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    const Played never = Play(seed, 1e6f);
    const Played often = Play(seed, 50);
    EXPECT_EQ(never.shifts, 0);
    EXPECT_GT(often.shifts, 12);
    for (std::size_t frame = 0; frame < 720; ++frame) {
      ASSERT_LT(glm::length(never.path[frame] - often.path[frame]), 1e-3) << "frame " << frame + 1;
    }
    EXPECT_NEAR(often.distance, never.distance, never.distance * 0.01);
    EXPECT_EQ(often.pieces, never.pieces);
    EXPECT_NEAR(often.diamonds, never.diamonds, 2);
  }
}

}  // namespace
}  // namespace rollway
