#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"
#include "world/CurvedController.h"

namespace rollway {
namespace {

class CurvedControllerTest : public ::testing::Test {
 protected:
  CurvedControllerTest() {
    manager = &world.Engine().CreateObject("GameManager").Add<GameManager>();
    platform::GameObject& object = world.Engine().CreateObject("Bend");
    bender = &object.Add<platform::WorldBender>();
    curved = &object.Add<CurvedController>();
    curved->worldBender = *bender;
  }
  void Play() {
    world.Step();
    manager->StartGame();
  }
  glm::vec2 Bend() const { return {bender->XBend(), bender->YBend()}; }

  testing::TestWorld world;
  GameManager* manager = nullptr;
  platform::WorldBender* bender = nullptr;
  CurvedController* curved = nullptr;
};

TEST_F(CurvedControllerTest, WithoutStagesTheFirstFrameOfPlayWritesTheStartAndNothingMoves) {
  world.Step(10);
  EXPECT_EQ(Bend(), glm::vec2(0, 0));  // nothing is written before play
  Play();
  world.Step();
  EXPECT_EQ(Bend(), glm::vec2(10, 0));
  world.Seconds(12);
  EXPECT_EQ(Bend(), glm::vec2(10, 0));
}

TEST_F(CurvedControllerTest, StagesTakeEffectAfterTheirDelayCountedFromPlay) {
  curved->curvedParameters = {{0, 1, 2, 3, 4, 5, 6}, {8, -1, -1, 0, 0, 1, 2}};
  Play();
  EXPECT_EQ(curved->StageInForce().XYTimeChanging, 0);
  world.Step();  // a zero delay lasts one frame
  EXPECT_EQ(curved->StageInForce().XBendMax, 2);
  EXPECT_EQ(curved->StageInForce().XYTimeChanging, 6);
  world.Seconds(7.9);
  EXPECT_EQ(curved->StageInForce().XBendMin, 1);
  world.Seconds(0.2);
  EXPECT_EQ(curved->StageInForce().XBendMin, -1);
  EXPECT_EQ(curved->StageInForce().XYBendWait, 1);
}

TEST_F(CurvedControllerTest, AFirstStageWithADelayOfEightHoldsTheBendUntilThen) {
  curved->curvedParameters = {{8, -4, -4, 2, 2, 1, 1}};
  Play();
  world.Seconds(7.9);
  EXPECT_EQ(Bend(), glm::vec2(10, 0));  // the glides before the stage last 0 s and change nothing
  world.Seconds(3);
  EXPECT_NEAR(Bend().x, -4, 0.5f);  // equal bounds fix the target; a glide stops just short of it
  EXPECT_NEAR(Bend().y, 2, 0.3f);
}

TEST_F(CurvedControllerTest, GlidesFollowRealTimeRestAndGlideAgain) {
  curved->curvedParameters = {{0, 20, 20, -10, -10, 3, 2}};
  Play();
  world.Seconds(5);
  EXPECT_EQ(Bend(), glm::vec2(10, 0));
  world.Seconds(1);  // half way through a 2 s glide from (10, 0) to (20, −10)
  EXPECT_NEAR(Bend().x, 15, 0.3f);
  EXPECT_NEAR(Bend().y, -5, 0.3f);
  world.Seconds(1.1);
  EXPECT_NEAR(Bend().x, 20, 0.2f);
  const glm::vec2 rested = Bend();
  world.Seconds(2.5);  // resting
  EXPECT_EQ(Bend(), rested);
}

TEST_F(CurvedControllerTest, APauseInTheMiddleOfAGlideHoldsItAndThenEndsIt) {
  curved->curvedParameters = {{0, 20, 20, 0, 0, 100, 2}};
  Play();
  world.Seconds(6);  // half of the glide from 10 to 20
  manager->Gamepause();
  const float before = Bend().x;
  EXPECT_NEAR(before, 15, 0.3f);
  world.Seconds(10);
  EXPECT_EQ(Bend().x, before);  // nothing is written while paused
  manager->UnPause();
  world.Seconds(1);
  // One more step at the progress reached before the pause; then real time says the glide is over.
  EXPECT_NEAR(Bend().x, before, 0.3f);
  EXPECT_LT(Bend().x, 19);
}

}  // namespace
}  // namespace rollway
