/*
 * Moves one object along the x axis, runs whole engine frames of 0.1 s and compares what its trail
 * has kept. With y and z at zero, the x values alone show which points survive and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/TrailRenderer.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 0.1f;

class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRendererTest() : ball(engine.CreateObject("ball")) {}

  TrailRenderer& AddTrail(std::size_t capacity = 256) {
    TrailRenderer& added = ball.Add<TrailRenderer>(capacity);
    added.time = 0.25f;  // two and a half frames: a point outlives the two frames after its own
    return added;
  }
  // One frame with the ball moved to x beforehand.
  void FrameAt(float x) {
    ball.GetTransform().SetPosition({x, 0, 0});
    engine.Frame(kFrame);
  }
  static std::vector<float> Xs(const TrailRenderer& trail) {
    std::vector<float> xs;
    for (const glm::vec3& position : trail.Positions()) xs.push_back(position.x);
    return xs;
  }

  // Declared before ball, whose initialiser already creates an object through it.
  Engine engine;
  GameObject& ball;
};

TEST_F(TrailRendererTest, KeepsThePositionsOfTheLastTimeSecondsOldestFirst) {
  TrailRenderer& trail = AddTrail();
  for (float x : {1, 2, 3, 4, 5}) FrameAt(x);

  // After five frames the clock is at 0.5 s. Points 3, 4 and 5 are 0.2, 0.1 and 0 s old; point 2
  // is 0.3 s old, past the 0.25 s limit.
  EXPECT_THAT(Xs(trail), ElementsAre(3, 4, 5));
  EXPECT_NEAR(trail.PointAt(2).time, engine.Time().GameTime(), 1e-9);
}

TEST_F(TrailRendererTest, AFullRingOverwritesItsOldestPoint) {
  TrailRenderer& trail = AddTrail(3);
  // Long enough that no point expires here, which leaves the capacity of 3 as the limit under
  // test.
  trail.time = 100;
  for (float x : {1, 2, 3, 4, 5}) FrameAt(x);

  EXPECT_THAT(Xs(trail), ElementsAre(3, 4, 5));
}

TEST_F(TrailRendererTest, AnObjectAtRestAddsNoPointsAndItsTrailShrinksAway) {
  TrailRenderer& trail = AddTrail();
  FrameAt(1);
  FrameAt(2);
  FrameAt(2.01f);  // closer than minVertexDistance
  EXPECT_THAT(Xs(trail), ElementsAre(1, 2));

  // Points 1 and 2 date from 0.1 s and 0.2 s, so both have expired by 0.5 s and no longer keep the
  // resting position out.
  for (int i = 0; i < 3; ++i) FrameAt(2.01f);
  EXPECT_THAT(Xs(trail), ElementsAre(2.01f)) << "only the point recorded after the old ones ran out";
}

TEST_F(TrailRendererTest, RecordsOnlyWhileEnabledAndStartsAfreshWhenEnabledAgain) {
  TrailRenderer& trail = AddTrail();
  FrameAt(1);
  FrameAt(2);

  trail.SetEnabled(false);
  FrameAt(3);
  EXPECT_THAT(Xs(trail), IsEmpty());

  trail.SetEnabled(true);
  FrameAt(10);
  EXPECT_THAT(Xs(trail), ElementsAre(10)) << "no streak back to where it was";

  // Point 10 would be only 0.2 s old at the check below, so its absence shows that deactivating
  // the object clears the trail too.
  ball.SetActive(false);
  FrameAt(11);
  ball.SetActive(true);
  FrameAt(12);
  EXPECT_THAT(Xs(trail), ElementsAre(12));
}

}  // namespace
}  // namespace platform
