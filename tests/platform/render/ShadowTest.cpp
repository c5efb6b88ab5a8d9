/*
 * Renders a lit floor with a block over it and compares brightness at two mirrored floor points,
 * one where the block's shadow should fall and one opposite. The fixture keeps pointers to the
 * settings, block and light it builds, so a test changes those, draws a new frame and samples that
 * image.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace platform::testing {
namespace {

/// A white floor seen from straight above, a block standing over it, and the sun.
class ShadowTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure or skip in the base SetUp only leaves that function, so without this check
    // the scene would be built regardless.
    if (HasFatalFailure() || IsSkipped()) return;
    settings = &GetEngine().AddSystem(std::make_unique<RenderSettings>());
    AddCamera({0, 14, 0}, {90, 0, 0});
    AddBox("floor", {0, -0.25f, 0}, {40, 0.5f, 40}, Colored({1, 1, 1, 1}));
    // The block spans y 2 to 4. A sun pitched 60 degrees down shifts a shadow by height / tan 60,
    // so it covers about 0.2 to 3.3 on the floor, and the sampled point at 3 lies inside.
    block = &AddBox("block", {0, 3, 0}, {2, 2, 2}, Colored({1, 0, 0, 1}));
    GameObject& sun = GetEngine().CreateObject("sun");
    light = &sun.Add<Light>();
    light->ambient = light->groundAmbient = {0.3f, 0.3f, 0.3f};
    light->intensity = 0.7f;
  }

  /// The floor's brightness at (x, 0, z), as drawn.
  int FloorAt(const Image& image, float x, float z) {
    // Green is sampled because the block is pure red: a point hidden behind it would read dark.
    const glm::vec3 at = GetEngine().FindComponent<Camera>()->WorldToScreenPoint({x, 0, z}, kSize);
    return image.Pixel(static_cast<int>(at.x), static_cast<int>(at.y)).g;
  }

  RenderSettings* settings = nullptr;
  MeshRenderer* block = nullptr;
  Light* light = nullptr;
};

TEST_F(ShadowTest, ABlockShadowsTheFloorOnTheSideTheSunShinesToward) {
  struct Case {
    glm::vec3 sun;     // Euler angles: pitched down, then turned
    glm::vec2 toward;  // where on the floor the shadow falls, on the far side from the sun
  };
  for (const Case& c : {Case{{60, 0, 0}, {0, 3}}, Case{{60, 90, 0}, {3, 0}}, Case{{60, -90, 0}, {-3, 0}}}) {
    SCOPED_TRACE(::testing::Message() << "sun turned " << c.sun.y);
    light->GetTransform().SetEulerAngles(c.sun);
    const Image image = Frame();
    const int shadowed = FloorAt(image, c.toward.x, c.toward.y);
    const int lit = FloorAt(image, -c.toward.x, -c.toward.y);
    EXPECT_LT(shadowed, lit * 0.75f) << "the side away from the sun is in shadow";
    EXPECT_GT(shadowed, 40) << "lit by the sky where the sun cannot reach";
  }
}

TEST_F(ShadowTest, NoShadowWhenTheLightTheRendererOrTheCasterSaysSo) {
  light->GetTransform().SetEulerAngles({60, 0, 0});
  struct Case {
    const char* what;
    std::function<void(bool)> set;  // true: no shadow
  };
  for (const Case& c : {Case{"the light casts none", [&](bool off) { light->shadows = !off; }},
                        Case{"the renderer draws none", [&](bool off) { settings->SetShadows(!off); }},
                        Case{"the block casts none", [&](bool off) { block->castShadows = !off; }}}) {
    SCOPED_TRACE(c.what);
    c.set(true);
    const Image image = Frame();
    EXPECT_NEAR(FloorAt(image, 0, 3), FloorAt(image, 0, -3), 3) << "the floor is evenly lit";
    // Switching back on leaves the next case with one cause for its missing shadow.
    c.set(false);
  }
  const Image image = Frame();
  EXPECT_LT(FloorAt(image, 0, 3), FloorAt(image, 0, -3) * 0.75f) << "with everything on again";
}

}  // namespace
}  // namespace platform::testing
