/*
 * Feeds meshes, materials and model matrices to a BatchList and checks what is kept, how it is
 * grouped and in which order it would be drawn. Add tests one instance against the frustum, with
 * the world bend applied, and returns whether it was kept. Sort then orders the batches, each a
 * run of the shared instance array given by its first index and count, so the tests read them only
 * after it. Clear starts the next frame.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/BatchList.h"
#include "platform/render/Frustum.h"
#include "platform/render/WorldBend.h"

namespace platform {
namespace {

// Batching is CPU work: these tests need no GL. The camera sits at the origin looking along +z, so
// model matrices are already camera-relative.
class BatchListTest : public ::testing::Test {
 protected:
  // The bits of i pick the signs of x, y and z: 5 gives (0.5, -0.5, 0.5). The two triangles cover
  // only the face at z = -0.5, which is enough as nothing is drawn.
  static MeshRef Cube() {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i)
      corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    return Mesh::Create("Cube", corners, {}, {}, {0, 1, 2, 1, 3, 2});
  }
  static Material Colored(const char* name, float alpha) {
    Material material(name);
    material.color.a = alpha;
    return material;
  }
  static glm::mat4 At(const glm::vec3& position, float scale = 1) {
    return glm::scale(glm::translate(glm::mat4(1), position), glm::vec3(scale));
  }
  bool Add(const MeshRef& mesh, const Material& material, const glm::vec3& position, float scale = 1) {
    return list.Add(mesh, material, At(position, scale), frustum, bend);
  }
  /// The batches in draw order, by material name.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const BatchList::Batch& batch : list.Batches()) names.push_back(batch.material->name);
    return names;
  }

  // At depth 20 this view reaches 20 * tan 30° = 11.5 up and down and 11.5 * 16 / 9 = 20.5 to each
  // side.
  const Frustum frustum{glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9, 0.3f, 1000.0f)};
  WorldBend bend;
  MeshRef cube = Cube();
  // Same shape as cube but a separate mesh object, so it must not join cube's batches.
  MeshRef other = Cube();
  BatchList list;
};

TEST_F(BatchListTest, OpaqueBatchesComeNearestFirstThenTransparentOnesFarthestFirst) {
  const Material far = Colored("far", 1), near = Colored("near", 1), middle = Colored("middle", 1);
  const Material farGlass = Colored("farGlass", 0.5f), nearGlass = Colored("nearGlass", 0.5f);
  Add(cube, nearGlass, {0, 0, 5});
  Add(cube, far, {0, 0, 90});
  Add(cube, farGlass, {0, 0, 60});
  Add(cube, middle, {0, 0, 40});
  Add(cube, near, {0, 0, 10});
  // A batch is as near as its nearest instance.
  Add(cube, far, {1, 0, 50});
  list.Sort();
  // nearGlass, at 5, is nearest of all yet comes last: glass blends over what is already drawn.
  EXPECT_EQ(Order(), (std::vector<std::string>{"near", "middle", "far", "farGlass", "nearGlass"}));
  // The straight distance counts, not the depth: sqrt(1 + 2500) = 50.01, which replaces the 90 of
  // the instance added first.
  EXPECT_FLOAT_EQ(list.Batches()[2].nearest, glm::length(glm::vec3(1, 0, 50)));
  EXPECT_TRUE(list.Batches()[3].transparent);
}

TEST_F(BatchListTest, RenderersOfOneMeshAndMaterialShareABatchWithTheirInstancesTogether) {
  const Material red = Colored("red", 1), blue = Colored("blue", 1);
  Add(cube, red, {0, 0, 20});
  Add(cube, blue, {0, 0, 10});
  Add(other, red, {0, 0, 30});  // another mesh: a batch of its own
  Add(cube, red, {2, 0, 25});
  Add(cube, blue, {3, 0, 12});
  list.Sort();
  ASSERT_EQ(Order(), (std::vector<std::string>{"blue", "red", "red"}));
  const auto batches = list.Batches();
  EXPECT_EQ(batches[1].mesh->get(), cube.get());
  EXPECT_EQ(batches[2].mesh->get(), other.get());
  // The runs must follow one another without gap or overlap: they start at 0, 2 and 4 and end at
  // 5.
  std::size_t next = 0;
  for (const BatchList::Batch& batch : batches) {
    EXPECT_EQ(batch.first, next);
    next += batch.count;
  }
  EXPECT_EQ(next, list.Instances().size());
  // Each batch's instances in the order they were added: their x positions tell them apart.
  const auto x = [&](std::size_t i) { return list.Instances()[i].model[12]; };
  EXPECT_EQ(batches[0].count, 2u);
  EXPECT_EQ(x(0), 0);
  EXPECT_EQ(x(1), 3);
  EXPECT_EQ(batches[1].count, 2u);
  EXPECT_EQ(x(2), 0);
  EXPECT_EQ(x(3), 2);
}

TEST_F(BatchListTest, WhatIsOffScreenOrScaledToNothingIsLeftOut) {
  const Material red = Colored("red", 1);
  // drawn and culled are not opposites: an instance scaled to nothing is refused by Add but not
  // counted as culled.
  struct Case {
    glm::vec3 position;
    float scale;
    bool drawn;
    bool culled;
    const char* what;
  };
  for (const Case& c :
       {Case{{0, 0, 20}, 1, true, false, "ahead"}, Case{{0, 0, -20}, 1, false, true, "behind"},
        Case{{60, 0, 20}, 1, false, true, "far to the right"},
        Case{{0, 0, 2000}, 1, false, true, "beyond the far plane"},
        Case{{0, 0, 20}, 0, false, false, "scaled to nothing"}}) {
    SCOPED_TRACE(c.what);
    list.Clear();
    EXPECT_EQ(Add(cube, red, c.position, c.scale), c.drawn);
    EXPECT_EQ(list.Culled(), c.culled ? 1 : 0);
    list.Sort();
    EXPECT_EQ(list.Instances().size(), c.drawn ? 1u : 0u);
  }
}

TEST_F(BatchListTest, CullingSeesTheBentPosition) {
  // High above the view far ahead: off screen when flat, bent down into view by the world bend.
  const Material red = Colored("red", 1);
  const glm::vec3 position(0, 150, 200);
  EXPECT_FALSE(Add(cube, red, position));
  // The drop grows with the square of the distance ahead: 0.00375 * 200 * 200 = 150 brings the
  // cube to eye height. Flat, the view reaches only 115.5 up at that depth.
  bend.k = {0, 150.0f / (200.0f * 200.0f)};
  EXPECT_TRUE(Add(cube, red, position));
}

TEST_F(BatchListTest, ClearForgetsTheLastFrame) {
  const Material red = Colored("red", 1);
  Add(cube, red, {0, 0, 20});
  Add(cube, red, {0, 0, -20});
  list.Sort();
  // The next cube has the same mesh and material, so an instance left over would show as a count
  // of 2, and a stale cull count as 1.
  list.Clear();
  Add(cube, red, {0, 0, 30});
  list.Sort();
  ASSERT_EQ(list.Batches().size(), 1u);
  EXPECT_EQ(list.Batches()[0].count, 1u);
  EXPECT_EQ(list.Culled(), 0);
}

}  // namespace
}  // namespace platform
