/*
 * Pins down which material a MeshRenderer draws with: the shared one until GetMaterial is called,
 * then a private copy made by that call. The tests change one side and look at the other, through
 * SharedMaterial, DrawnMaterial and a second renderer on the same material. Because GetMaterial
 * itself makes the copy, the order of the calls matters in each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

class MeshRendererTest : public ::testing::Test {
 protected:
  MeshRenderer& NewRenderer(const char* name) {
    auto& renderer = engine.CreateObject(name).Add<MeshRenderer>();
    // Both renderers of a test hold the same object, not equal ones, so a change to it shows
    // through either.
    renderer.SetSharedMaterial(gate);
    return renderer;
  }

  Engine engine;
  MaterialRef gate = Material::Create("Gate");
  TextureRef levelOne = Texture::Create("level1", 1, 1, {10, 20, 30, 255});
  TextureRef levelTwo = Texture::Create("level2", 1, 1, {40, 50, 60, 255});
};

TEST_F(MeshRendererTest, GettingTheMaterialGivesThisRendererItsOwnCopy) {
  gate->mainTexture = levelOne;
  MeshRenderer& first = NewRenderer("first gate");
  MeshRenderer& second = NewRenderer("second gate");

  const MaterialRef own = first.GetMaterial();
  own->mainTexture = levelTwo;
  own->mainTextureOffset = {0.5f, 0};

  EXPECT_NE(own, gate);
  EXPECT_EQ(own->name, "Gate");
  EXPECT_EQ(first.GetMaterial(), own) << "the same copy on later calls";
  EXPECT_EQ(first.DrawnMaterial(), own);
  EXPECT_EQ(first.SharedMaterial(), gate);
  EXPECT_EQ(second.DrawnMaterial(), gate) << "the other renderer still shares the original";
  EXPECT_EQ(gate->mainTexture, levelOne);
  EXPECT_EQ(gate->mainTextureOffset, glm::vec2(0, 0));

  // Changed after the copy was made: the copy keeps the white it was made with, while the second
  // renderer follows.
  gate->color = {1, 0, 0, 1};
  EXPECT_EQ(second.DrawnMaterial()->color, glm::vec4(1, 0, 0, 1)) << "shared changes reach sharers";
  EXPECT_EQ(own->color, glm::vec4(1, 1, 1, 1)) << "but not copies";
}

TEST_F(MeshRendererTest, SettingASharedMaterialDropsTheCopy) {
  MeshRenderer& renderer = NewRenderer("ball");
  renderer.GetMaterial()->color = {0, 1, 0, 1};
  const MaterialRef skin = Material::Create("Skin");

  renderer.SetSharedMaterial(skin);
  EXPECT_FALSE(renderer.HasOwnMaterial());
  EXPECT_EQ(renderer.DrawnMaterial(), skin);
  EXPECT_NE(renderer.GetMaterial(), skin) << "a new copy, of the new material";
  EXPECT_EQ(renderer.GetMaterial()->name, "Skin");
}

TEST_F(MeshRendererTest, WithoutASharedMaterialTheOwnOneIsADefault) {
  // Built without NewRenderer, which would have set a shared material.
  MeshRenderer& renderer = engine.CreateObject("bare").Add<MeshRenderer>();
  // Has to come before GetMaterial, which would create the material this line expects to be
  // absent.
  EXPECT_EQ(renderer.DrawnMaterial(), nullptr);
  ASSERT_NE(renderer.GetMaterial(), nullptr);
  EXPECT_EQ(renderer.GetMaterial()->color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(renderer.SharedMaterial(), nullptr);
}

}  // namespace
}  // namespace platform
