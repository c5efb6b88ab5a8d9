#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Light.h"

namespace platform::testing {
namespace {

/// A white box lit by a sun from high in front, seen from above and in front, so its top and its
/// front face both show.
class SurfaceFormTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    camera = &AddCamera({0, 4, -6}, {35, 0, 0});
    GameObject& sun = GetEngine().CreateObject("sun");
    sun.GetTransform().SetEulerAngles({45, 0, 0});
    light = &sun.Add<Light>();
    light->shadows = false;
  }
  int Green(const Image& image, const glm::vec3& at) {
    const glm::vec3 p = camera->WorldToScreenPoint(at, kSize);
    return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)).g;
  }

  Camera* camera = nullptr;
  Light* light = nullptr;
};

TEST_F(SurfaceFormTest, ASideShadeDarkensTheFacesThatDoNotLookUpAndLeavesTheTop) {
  MaterialRef white = Colored({1, 1, 1, 1});
  AddBox("box", {0, 0, 0}, {3, 3, 3}, white);
  const Image even = Frame();
  white->sideShade = 0.5f;
  const Image shaded = Draw();
  const glm::vec3 top{0, 1.5f, 0}, front{0, 0, -1.5f};
  EXPECT_NEAR(Green(shaded, top), Green(even, top), 2);
  EXPECT_NEAR(Green(shaded, front), Green(even, front) * 0.5f, 4);
}

TEST_F(SurfaceFormTest, ABakedShadeDarkensItsCornerInSunlightAsInShade) {
  // A square facing the camera and the sun, its bottom edge shaded as where it meets a floor.
  const MeshRef wall = Mesh::Create("Wall", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                    {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {}, {0, 2, 1, 0, 3, 2},
                                    {0.2f, 0.2f, 1, 1});
  ASSERT_NE(wall, nullptr);
  camera->GetTransform().SetPosition({0, 0, -4});
  camera->GetTransform().SetEulerAngles({0, 0, 0});
  light->GetTransform().SetEulerAngles({0, 0, 0});  // straight at the wall
  GameObject& object = GetEngine().CreateObject("wall");
  auto& drawn = object.Add<MeshRenderer>();
  drawn.mesh = wall;
  drawn.SetSharedMaterial(Colored({1, 1, 1, 1}));
  const glm::vec3 foot{0, -0.9f, 0}, head{0, 0.9f, 0};
  for (const glm::vec3 ambient : {glm::vec3(0.4f), glm::vec3(0)}) {
    SCOPED_TRACE(::testing::Message() << "ambient " << ambient.x);
    light->ambient = light->groundAmbient = ambient;
    const Image image = Frame();
    EXPECT_LT(Green(image, foot), Green(image, head) * 0.75f);
    EXPECT_GT(Green(image, foot), 20) << "darkened, not black";
  }
}

}  // namespace
}  // namespace platform::testing
