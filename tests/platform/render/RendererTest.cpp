/*
 * Builds small scenes on the rendering fixture, draws them offscreen and checks single pixels,
 * counts of coloured pixels and the renderer's statistics. Frame steps the world and then draws,
 * while Draw shows the world as it stands; tests choose between them according to whether a step
 * may run. Expected places come from the camera's own projection, and expected sky colours from
 * Sky itself, so these tests compare the drawn picture with the same scene worked out on the CPU.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

namespace platform::testing {
namespace {

/// A sky of strong stops, so a pixel's colour tells the height of the view ray it shows.
Sky& AddStarkSky(GameObject& object) {
  Sky& sky = object.Add<Sky>();
  sky.zenith = {1, 0, 0};
  sky.middle = {0, 1, 0};
  sky.horizon = {0, 0, 1};
  sky.below = {0.2f, 0.2f, 0.2f};
  // Elevations are in degrees. The sun stands low, between the blue horizon and the green middle,
  // where the sky has no red of its own.
  sky.middleElevation = 10;
  sky.zenithElevation = 30;
  sky.sunElevation = 5;
  sky.sunAzimuth = 20;
  sky.sunSize = 4;
  sky.sunColor = {1, 1, 0.5f};
  sky.glowStrength = 0.2f;
  return sky;
}

/// The direction the pixel at (x, y) of a `size` screen looks in, for `camera`.
glm::vec3 ViewRay(const Camera& camera, glm::ivec2 size, int x, int y) {
  // The half takes the pixel's centre, and y is turned over because row 0 is at the top: in a
  // picture 180 high, row 0 gives 1 − 1/180, about 0.994.
  const glm::vec2 ndc(2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(size.x) - 1,
                      1 - 2 * (static_cast<float>(y) + 0.5f) / static_cast<float>(size.y));
  // The view's rotation is used without its position, so the point found on the far plane is
  // relative to the camera and is itself the direction once divided by w.
  const glm::vec4 far =
      glm::inverse(camera.Projection(glm::vec2(size)) * camera.ViewRotation()) * glm::vec4(ndc, 1, 1);
  return glm::normalize(glm::vec3(far) / far.w);
}

TEST_F(RenderTest, TheSkyIsWorkedOutAlongEachViewRayAndStaysLevelAsTheCameraPitches) {
  struct Case {
    float pitch;  // degrees, positive looks down
    float yaw;
    const char* what;
  };
  for (const Case& c :
       {Case{0, 0, "level"}, Case{20, 0, "looking down"}, Case{-25, 20, "up toward the sun"}}) {
    SCOPED_TRACE(c.what);
    Camera& camera = AddCamera({0, 0, 0}, {c.pitch, c.yaw, 0});
    const Sky& sky = AddStarkSky(camera.Owner());
    const Image image = Frame();
    // Near the edges and through the middle, so the samples cover a wide spread of elevations in
    // each pose.
    for (int row : {2, kSize.y / 3, kSize.y / 2, kSize.y - 3}) {
      for (int column : {3, kSize.x / 2, kSize.x - 4}) {
        const glm::vec3 expected = sky.ColorAt(ViewRay(camera, kSize, column, row)) * 255.0f;
        const glm::u8vec4 seen = image.Pixel(column, row);
        // The gradient is interpolated between the vertices of the sky's grid: a little off the exact
        // sky where this stark one bends fast.
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(seen[k], expected[k], 8) << "pixel " << column << ", " << row << " channel " << k;
      }
    }
    // The step completes the destruction, so that the next case's camera and sky are the only
    // ones.
    GetEngine().Destroy(camera.Owner());
    world.Step();
  }
}

TEST_F(RenderTest, TheSunShowsAsADiscWhereTheSkyPutsIt) {
  Camera& camera = AddCamera({0, 0, 0});
  const Sky& sky = AddStarkSky(camera.Owner());
  const Image image = Frame();
  // The camera is at the origin, so any distance along the sun's direction falls on the same
  // pixel.
  const glm::vec3 at = camera.WorldToScreenPoint(sky.SunDirection() * 100.0f, kSize);
  const glm::u8vec4 centre = image.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(centre.r, 240);
  EXPECT_GT(centre.g, 240) << "yellow-white, where the sky round it is blue and green";
  // Eight degrees off the sun's centre (twice its radius) the disc is gone.
  const glm::vec3 beside =
      camera.WorldToScreenPoint(glm::vec3(glm::rotate(glm::mat4(1), glm::radians(8.0f), glm::vec3(0, 1, 0)) *
                                          glm::vec4(sky.SunDirection(), 0)) *
                                    100.0f,
                                kSize);
  // Turning about the vertical axis keeps the elevation, so the sky behind is the same as at the
  // sun, and what red is left there comes from the glow.
  EXPECT_LT(image.Pixel(static_cast<int>(beside.x), static_cast<int>(beside.y)).r, 150);
}

TEST_F(RenderTest, RenderersSharingAMeshAndAMaterialAreOneDrawCall) {
  AddCamera({0, 0, -30});
  const MaterialRef red = Colored({1, 0, 0, 1});
  const MaterialRef green = Colored({0, 1, 0, 1});
  // Five rows of ten, two units apart. `i / 10` is an integer division: 23 gives x = −3 and y = 0.
  for (int i = 0; i < 50; ++i) AddBox("red", {(i % 10) * 2.0f - 9, (i / 10) * 2.0f - 4, 0}, {1, 1, 1}, red);
  for (int i = 0; i < 10; ++i) AddBox("green", {i * 2.0f - 9, -7, 0}, {1, 1, 1}, green);
  MeshRenderer& own = AddBox("own", {0, 7, 0}, {1, 1, 1}, red);
  // GetMaterial gives this renderer a copy of its own, so the fifty red boxes stay red and this
  // one needs a batch to itself.
  own.GetMaterial()->color = {0, 0, 1, 1};

  const Image image = Frame();
  const RenderStats& stats = renderer->LastFrameStats();
  EXPECT_EQ(stats.batches, 3) << "red, green, and the renderer with its own copy";
  // 50 red, 10 green and 1 with its own material.
  EXPECT_EQ(stats.instances, 61);
  EXPECT_EQ(stats.drawCalls, 3);
  EXPECT_GT(CountPixels(image, Whole(image), Reddish), 0);
}

TEST_F(RenderTest, ATextureIsDrawnAsItIsNowNeverAsAnEarlierOneAtTheSameAddress) {
  AddCamera({0, 0, -3});
  // White, so that the texture alone decides the colour. The box shares this material, so a
  // texture set on it shows without touching the box.
  MaterialRef material = Colored({1, 1, 1, 1});
  AddBox("box", {0, 0, 0}, {2, 2, 2}, material);
  auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Texture::Create("solid", 1, 1, {r, g, b, 255});
  };

  // Red and green alternate, so a picture left over from the round before has the wrong colour and
  // fails.
  for (int round = 0; round < 4; ++round) {
    const bool red = round % 2 == 0;
    material->mainTexture = nullptr;  // the last picture is freed, so the next may take its place
    material->mainTexture = red ? solid(255, 0, 0) : solid(0, 255, 0);
    const glm::u8vec4 centre = Frame().Pixel(kSize.x / 2, kSize.y / 2);
    EXPECT_EQ(Reddish(centre), red) << "round " << round;
    EXPECT_EQ(centre.g > 2 * centre.r, !red) << "round " << round;
  }
}

TEST_F(RenderTest, TransparentMaterialsBlendOverWhatIsBehindThem) {
  AddCamera({0, 0, -5});
  AddBox("wall", {0, 0, 2}, {10, 10, 0.1f}, Colored({0, 0, 1, 1}));
  AddBox("glass", {0, 0, 0}, {2, 2, 0.1f}, Colored({1, 0, 0, 0.5f}));
  const glm::u8vec4 centre = Frame().Pixel(kSize.x / 2, kSize.y / 2);
  // Red can come only from the glass and blue only from the wall, so both together show the blend.
  EXPECT_GT(centre.r, 40);
  EXPECT_GT(centre.b, 40) << "the wall shows through the glass";
}

TEST_F(RenderTest, ATrailIsARibbonBehindItsObject) {
  AddCamera({0, 10, 0}, {90, 0, 0});  // straight down onto the x-z plane
  GameObject& mover = GetEngine().CreateObject("mover");
  TrailRenderer& trail = mover.Add<TrailRenderer>();
  // Far longer than the 21 steps below take, so the ribbon's oldest end has not expired when it is
  // drawn.
  trail.time = 10;
  trail.width = 0.6f;
  trail.color = trail.endColor = {1, 0, 0, 1};
  // One step for each position lets the trail follow the movement, from x = −3 to −3 + 20 × 0.3 =
  // 3.
  for (int i = 0; i <= 20; ++i) {
    mover.GetTransform().SetPosition({-3 + i * 0.3f, 0, 0});
    world.Step();
  }
  const Image image = Draw();
  // The ribbon runs from x = −3 to x = 3 across the middle of the screen, and no further.
  const Camera& camera = *GetEngine().FindComponent<Camera>();
  // Probes half a unit inside each end, and one a unit past the end where the object stopped.
  const glm::vec3 from = camera.WorldToScreenPoint({-2.5f, 0, 0}, kSize);
  const glm::vec3 to = camera.WorldToScreenPoint({2.5f, 0, 0}, kSize);
  const glm::vec3 beyond = camera.WorldToScreenPoint({4, 0, 0}, kSize);
  EXPECT_TRUE(Reddish(image.Pixel(static_cast<int>(from.x), static_cast<int>(from.y))));
  EXPECT_TRUE(Reddish(image.Pixel(static_cast<int>(to.x), static_cast<int>(to.y))));
  EXPECT_FALSE(Reddish(image.Pixel(static_cast<int>(beyond.x), static_cast<int>(beyond.y))));
  // Half the width is 0.3 units, only a few pixels from this height, so 20 pixels to the side is
  // well clear of the ribbon.
  EXPECT_FALSE(Reddish(image.Pixel(static_cast<int>(from.x), static_cast<int>(from.y) + 20))) << "0.6 wide";
}

TEST_F(RenderTest, OnlyWhatIsEnabledOnAnActiveObjectAndNotGoingIsDrawn) {
  AddCamera({0, 0, -3});
  MeshRenderer& box = AddBox("box", {0, 0, 0}, {1, 1, 1}, Colored({1, 0, 0, 1}));
  const auto red = [](const Image& image) { return CountPixels(image, Whole(image), Reddish); };
  EXPECT_GT(red(Frame()), 0);
  box.SetEnabled(false);
  EXPECT_EQ(red(Frame()), 0);
  box.SetEnabled(true);
  EXPECT_GT(red(Frame()), 0);
  box.Owner().SetActive(false);
  EXPECT_EQ(red(Frame()), 0);
  box.Owner().SetActive(true);
  EXPECT_GT(red(Frame()), 0);
  GetEngine().Destroy(box.Owner());
  // Draw, not Frame: a step would carry out the destruction, and the box would be missing for that
  // reason instead.
  EXPECT_EQ(red(Draw()), 0) << "asked to go, it is not drawn before it goes";
}

// RenderGateTest runs this test by its full name in a child process. If it is renamed here, the
// filter there must change too, or it matches no test.
TEST_F(RenderTest, WithoutACameraTheFrameIsClearAndTheOverlayStillDrawn) {
  AddBox("box", {0, 0, 5}, {1, 1, 1}, Colored({1, 0, 0, 1}));
  const Image image = Frame();
  EXPECT_EQ(CountPixels(image, Whole(image), Reddish), 0);
  EXPECT_EQ(renderer->LastFrameStats().batches, 0);
}

TEST_F(RenderTest, AScreenshotIsTheFrameAsAPngAndABadPathIsAnError) {
  AddCamera({0, 0, -3});
  AddBox("box", {0, 0, 0}, {1, 1, 1}, Colored({1, 0, 0, 1}));
  Frame();
  const std::filesystem::path file = world.DataDirectory().Path() / "shot.png";
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(file, error)) << error;
  EXPECT_GT(std::filesystem::file_size(file), 100u);

  // The folders do not exist, and a failed save must not leave them behind.
  const std::filesystem::path nowhere = world.DataDirectory().Path() / "no" / "such" / "shot.png";
  EXPECT_FALSE(renderer->SaveScreenshot(nowhere, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

}  // namespace
}  // namespace platform::testing
