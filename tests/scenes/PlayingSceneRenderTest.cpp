#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "platform/core/Rotation.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Sky.h"
#include "platform/render/WorldBender.h"
#include "scenes/PathPieces.h"
#include "support/TestWorld.h"
#include "world/NextLevelPath.h"

namespace rollway {
namespace {

using platform::Image;
using platform::Rect;
using platform::testing::CountPixels;
using platform::testing::Reddish;

/// The game's own scenes, drawn.
class PlayingSceneRenderTest : public platform::testing::RenderTestOn<testing::TestWorld> {
 protected:
  platform::Camera& SceneCamera() { return *GetEngine().FindComponent<platform::Camera>(); }
  platform::WorldBend Bend() {
    return platform::WorldBend::Of(GetEngine().FindComponent<platform::WorldBender>());
  }
  // Projects with the bend in force at the time of the call, because the drawn world is bent as
  // well and a straight projection would miss the ball. The result holds pixels in x and y, and
  // the distance ahead of the camera in z.
  glm::vec3 OnScreen(const glm::vec3& point) {
    return SceneCamera().WorldToScreenPoint(point, kSize, Bend());
  }
};

TEST_F(PlayingSceneRenderTest, TheBallIsWhereTheCameraPutsItBeforeAndDuringARun) {
  GetEngine().LoadScene(kPlayingScene);
  world.Step();
  // The world alone: the start menu's buttons stand over the ball.
  GetEngine().FindObject("Canvas")->SetActive(false);
  platform::GameObject& ball = *GetEngine().FindObject("Ball");
  // A red skin, so the ball stands out from the pale path and sky.
  const platform::MaterialRef& skin = ball.Get<platform::MeshRenderer>()->GetMaterial();
  skin->color = {1, 0, 0, 1};
  skin->mainTexture = nullptr;

  auto expectBallAtItsProjection = [&](const char* when) {
    SCOPED_TRACE(when);
    const Image image = Draw();
    const glm::vec3 centre = OnScreen(ball.GetTransform().Position());
    ASSERT_GT(centre.z, 0) << "ahead of the camera";
    const glm::ivec2 at(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // About as big as a ball of half a unit's radius at that distance.
    const float radius = 0.5f / (centre.z * std::tan(glm::radians(30.0f))) * (kSize.y / 2.0f);
    // Beside and above it stays on the screen; on the menu it stands low, in the band under the buttons.
    ASSERT_TRUE(at.x >= 25 && at.y >= 25 && at.x < kSize.x - 25 && at.y + radius + 2 < kSize.y)
        << "well inside the screen";
    EXPECT_TRUE(Reddish(image.Pixel(at.x, at.y)));
    for (const glm::ivec2 away : {glm::ivec2(-22, 0), glm::ivec2(22, 0), glm::ivec2(0, -22)}) {
      EXPECT_FALSE(Reddish(image.Pixel(at.x + away.x, at.y + away.y))) << "nothing else is red";
    }
    const float area = 3.14159f * radius * radius;
    EXPECT_NEAR(
        CountPixels(image, {centre.x - 3 * radius, centre.y - 3 * radius, 6 * radius, 6 * radius}, Reddish),
        area, area * 0.35f);
  };
  expectBallAtItsProjection("at rest in the menu");

  GameManager::Instance->StartGame();
  world.Seconds(4);
  ASSERT_GT(ball.GetTransform().Position().z, 10) << "the run has gone some way";
  expectBallAtItsProjection("four seconds into the run");
}

TEST_F(PlayingSceneRenderTest, TheSkyIsAboveThePath) {
  GetEngine().LoadScene(kPlayingScene);
  const Image image = Frame();
  const platform::Camera& camera = SceneCamera();
  const platform::Sky& sky = *GetEngine().FindComponent<platform::Sky>();
  // The top middle pixel's view ray, and the sky along it.
  const glm::vec4 far = glm::inverse(camera.Projection(glm::vec2(kSize)) * camera.ViewRotation()) *
                        glm::vec4(0, 1 - 1.0f / static_cast<float>(kSize.y), 1, 1);
  const glm::vec3 expected = sky.ColorAt(glm::normalize(glm::vec3(far) / far.w)) * 255.0f;
  const glm::u8vec4 seen = image.Pixel(kSize.x / 2, 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], expected[k], 4) << "channel " << k;
}

/// A level gate seen from straight in front of its number display.
class GatePictureTest : public PlayingSceneRenderTest {
 protected:
  struct Picture {
    int lettering = 0;
    int plate = 0;
    int letteringLeft = 0;  // lettering in the left half of the display
    int letteringRight = 0;
  };

  // The first call builds the gate and its camera; later ones only give the same gate another
  // number through Init, so the pictures differ in nothing but the level.
  Picture Show(int level) {
    if (gate == nullptr) {
      gate = &GetEngine().Instantiate(*PathPieces::Gate(12), {0, 0, 0},
                                      platform::EulerToQuaternion({-45, 0, 0}));
      number = gate->GetTransform().FindChild("Number");
      const glm::vec3 front = number->TransformPoint({0, 0, 0}) - glm::vec3(0, 0, 5);
      AddCamera(front).fog = false;
    }
    gate->Get<NextLevelPath>()->Init(level);
    const Image image = Frame();
    // The display's corners on the screen.
    glm::vec2 min(1e9f), max(-1e9f);
    for (const glm::vec3 corner : {glm::vec3(-0.5f, -0.5f, 0), glm::vec3(0.5f, 0.5f, 0)}) {
      const glm::vec3 at = SceneCamera().WorldToScreenPoint(number->TransformPoint(corner), kSize);
      // Screen y may run against the display's own y, so the corners are sorted by min and max and
      // not taken in order.
      min = glm::min(min, glm::vec2(at));
      max = glm::max(max, glm::vec2(at));
    }
    // Inset a little, so the display's edges (blended with the sky) do not count.
    const Rect display{min.x + 3, min.y + 3, max.x - min.x - 6, max.y - min.y - 6};
    EXPECT_GT(display.width, 60) << "the display fills much of the screen";
    // Lettering is bright and yellowish, the plate dark and bluish. Red above 150 and red below 80
    // exclude each other, so no pixel counts as both; blended edge pixels may count as neither.
    auto lettering = [](glm::u8vec4 p) { return p.r > 150 && p.g > 130 && p.b < p.r * 0.7f; };
    auto plate = [](glm::u8vec4 p) { return p.b > p.r + 20 && p.r < 80; };
    Picture picture;
    picture.lettering = CountPixels(image, display, lettering);
    picture.plate = CountPixels(image, display, plate);
    picture.letteringLeft =
        CountPixels(image, {display.x, display.y, display.width / 2, display.height}, lettering);
    // Taken as the remainder, so the two halves always add up to the whole even when the width is
    // odd.
    picture.letteringRight = picture.lettering - picture.letteringLeft;
    return picture;
  }

  platform::GameObject* gate = nullptr;
  platform::Transform* number = nullptr;
};

TEST_F(GatePictureTest, TheGateShowsItsLevelNumberTheRightWayRound) {
  const Picture one = Show(1);
  const Picture eight = Show(8);
  const Picture ten = Show(10);
  for (const Picture& p : {one, eight, ten}) {
    EXPECT_GT(p.lettering, 60) << "the number is drawn";
    EXPECT_GT(p.plate, p.lettering) << "on a dark plate";
  }
  EXPECT_GT(eight.lettering, one.lettering * 1.4f) << "an 8 has more strokes than a 1";
  // A mirrored 10 would have the round 0 on the left and fail here.
  EXPECT_LT(ten.letteringLeft, ten.letteringRight * 0.8f)
      << "the thin 1 on the left, the round 0 on the right";
}

}  // namespace
}  // namespace rollway
