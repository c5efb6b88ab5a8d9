/*
 * Checks the run's visual effects by measuring pixels near where the ball, or a point placed
 * relative to it, lands on the screen. The fixture starts a run with the canvas hidden, and each
 * test projects a world position through the scene camera, draws a picture, and averages luminance
 * or counts pixels of one colour around that spot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/PowerUps.h"
#include "game/SceneNames.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/WorldBender.h"
#include "scenes/ContactObjects.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using platform::Image;
using platform::Rect;
using platform::testing::CountPixels;

/// Rec.709 luminance of a pixel, 0 to 1.
float Luminance(glm::u8vec4 p) { return (0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b) / 255.0f; }

/// The Playing scene drawn with a run under way, the panels out of the way.
class RunEffectsRenderTest : public platform::testing::RenderTestOn<testing::TestWorld> {
 protected:
  void SetUp() override {
    RenderTestOn::SetUp();
    // Returning from the base SetUp does not end this one, so a skip or fatal failure there has to
    // be checked before the scene is used.
    if (IsSkipped() || HasFatalFailure()) return;
    GetEngine().LoadScene(kPlayingScene);
    world.Step();
    GetEngine().FindObject("Canvas")->SetActive(false);
    GameManager::Instance->StartGame();
    world.Seconds(2);
  }
  BallController& Ball() { return *GameManager::Instance->Ball; }
  glm::vec3 BallAt() { return Ball().GetTransform().Position(); }
  platform::Camera& SceneCamera() { return *GetEngine().FindComponent<platform::Camera>(); }
  glm::vec3 OnScreen(const glm::vec3& point) {
    // The bend is passed in so that the projected point matches the world as it is drawn.
    return SceneCamera().WorldToScreenPoint(
        point, kSize, platform::WorldBend::Of(GetEngine().FindComponent<platform::WorldBender>()));
  }
  /// The mean luminance of the pixels between `inner` and `outer` pixels from `centre`, below it (where
  /// the path is behind the ball).
  static float RingBelow(const Image& image, glm::vec2 centre, float inner, float outer) {
    float sum = 0;
    int count = 0;
    for (int y = static_cast<int>(centre.y); y <= static_cast<int>(centre.y + outer); ++y) {
      for (int x = static_cast<int>(centre.x - outer); x <= static_cast<int>(centre.x + outer); ++x) {
        const float d = glm::distance(glm::vec2(x, y) + 0.5f, centre);
        // Pixels off the picture are left out of the mean, so a ring cut by an edge still gives a
        // fair value.
        if (d < inner || d > outer || x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        sum += Luminance(image.Pixel(x, y));
        ++count;
      }
    }
    // No luminance is negative, so -1 tells the caller that the ring held no pixels.
    return count > 0 ? sum / static_cast<float>(count) : -1;
  }
};

TEST_F(RunEffectsRenderTest, TheShieldsRimStandsOutFromThePathBehindIt) {
  Ball().ActivePowerUp(PowerUpKind::Shield);
  world.Step(2);
  const Image image = Draw();
  const glm::vec3 centre = OnScreen(BallAt());
  ASSERT_GT(centre.z, 0);
  // The bubble's radius on the screen: the ball's sphere (half a unit) scaled as its marker is.
  const float worldRadius = 0.5f * PowerUps::Of(PowerUpKind::Shield).marker.scale.x;
  // Depth times the tangent of half the field of view is half the visible height there. At depth 6
  // with a 60 degree view that is 3.46 units, so a radius of 0.6 in a picture 400 high covers
  // about 35 pixels.
  const float radius = worldRadius / (centre.z * std::tan(glm::radians(SceneCamera().fieldOfView / 2))) *
                       (static_cast<float>(kSize.y) / 2);
  ASSERT_GT(radius, 6) << "big enough on the screen to look at its edge";
  const glm::vec2 at(centre.x, centre.y);
  // The gap between the two rings keeps the bubble's edge out of the path's mean: for a radius of
  // 20, the rim is read from 16 to 20 pixels and the path from 25 to 32.
  const float rim = RingBelow(image, at, radius * 0.8f, radius * 1.0f);
  const float path = RingBelow(image, at, radius * 1.25f, radius * 1.6f);
  ASSERT_GE(rim, 0);
  ASSERT_GE(path, 0);
  // Either sign passes, since a rim darker than the path stands out as well as a brighter one.
  EXPECT_GT(std::fabs(rim - path), 0.2f)
      << "luminance of the rim " << rim << ", of the path round it " << path;
}

TEST_F(RunEffectsRenderTest, TheTrailShowsBehindAFastBallOnly) {
  // Orange such as (230, 140, 40) counts, while yellow such as (230, 200, 40) does not, because
  // its green is not below 190.
  const auto warm = [](glm::u8vec4 p) { return p.r > 170 && p.r > p.b + 90 && p.g > 60 && p.g < p.r - 40; };
  auto trailPixels = [&](float speed) {
    for (int i = 0; i < 20; ++i) {
      // Set again before every frame, so the speed under test holds for all 20 frames whatever
      // else acts on the ball.
      Ball().Body()->SetVelocity({0, 0, speed});
      world.Step();
    }
    const Image image = Draw();
    const glm::vec3 centre = OnScreen(BallAt());
    // Behind the ball is below it on the screen, toward the camera; the ball itself (whatever its
    // skin) is left out.
    const float radius = 0.5f / (centre.z * std::tan(glm::radians(SceneCamera().fieldOfView / 2))) *
                         (static_cast<float>(kSize.y) / 2);
    return CountPixels(image, {centre.x - 30, centre.y + radius + 1, 60, 60}, warm);
  };
  // Slow goes first, so no trail left from the fast pass can be counted in it.
  const int slow = trailPixels(12);
  const int fast = trailPixels(26);
  EXPECT_GT(fast, slow + 30) << "a warm streak behind a fast ball only: " << slow << " warm pixels slow, "
                             << fast << " fast";
}

TEST_F(RunEffectsRenderTest, AFallingZoneGlowsRed) {
  // Red must be more than twice each other channel: (200, 80, 60) counts, (200, 110, 60) does not.
  const auto red = [](glm::u8vec4 p) { return p.r > 140 && p.r > 2 * p.g && p.r > 2 * p.b; };
  const glm::vec3 where = BallAt() + glm::vec3(8, -1, 14);
  const glm::vec3 centre = OnScreen(where);
  const Rect around{centre.x - 40, centre.y - 25, 80, 50};
  // Counted before the zone exists, over the same rectangle as afterwards, so red already in the
  // scene does not pass for the glow.
  const int before = CountPixels(Draw(), around, red);
  GetEngine().Instantiate(*ContactObjects::Template(ContactObjects::Kind::Falling), where,
                          glm::quat(1, 0, 0, 0));
  world.Step();
  EXPECT_GT(CountPixels(Draw(), around, red), before + 25);
}

}  // namespace
}  // namespace rollway
