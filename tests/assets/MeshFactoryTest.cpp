#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "assets/MeshFactory.h"

namespace rollway {
namespace {

/// Front faces are culled by their winding: a triangle wound against its normals is drawn inside
/// out (invisible from outside, and lit from the wrong side where it shows).
TEST(MeshFactoryTest, EveryTriangleWindsCounterClockwiseRoundItsNormals) {
  const std::pair<const char*, const platform::MeshRef*> meshes[] = {
      {"Box", &MeshFactory::Box()},       {"Sphere", &MeshFactory::Sphere()},
      {"Quad", &MeshFactory::Quad()},     {"Gem", &MeshFactory::Gem()},
      {"Arch", &MeshFactory::Arch()},     {"Tower", &MeshFactory::Tower()},
      {"Ring", &MeshFactory::Ring()},     {"GroundedBox", &MeshFactory::GroundedBox()},
      {"Island", &MeshFactory::Island()},
  };
  for (const auto& [name, mesh] : meshes) {
    SCOPED_TRACE(name);
    ASSERT_NE(*mesh, nullptr);
    const auto& p = (*mesh)->Positions();
    const auto& n = (*mesh)->Normals();
    const auto& indices = (*mesh)->Indices();
    int against = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
      const glm::vec3 turn = glm::cross(p[indices[i + 1]] - p[indices[i]], p[indices[i + 2]] - p[indices[i]]);
      if (glm::length(turn) < 1e-7f) continue;  // a sliver at a pole
      const glm::vec3 normal = n[indices[i]] + n[indices[i + 1]] + n[indices[i + 2]];
      against += glm::dot(turn, normal) <= 0 ? 1 : 0;
    }
    EXPECT_EQ(against, 0);
    // One unit across, centred: scale alone sizes every mesh.
    const platform::Bounds& bounds = (*mesh)->LocalBounds();
    EXPECT_NEAR(glm::length(bounds.Center()), 0, 0.01f);
    EXPECT_NEAR(std::max({bounds.Size().x, bounds.Size().y, bounds.Size().z}), 1, 0.3f);
  }
}

/// The lowest and the highest shade of the vertices of `mesh` for which `where` holds.
template <class Where>
std::pair<float, float> ShadeRange(const platform::Mesh& mesh, Where where) {
  float low = 2, high = -1;
  for (std::size_t i = 0; i < mesh.Positions().size(); ++i) {
    if (!where(mesh.Positions()[i], mesh.Normals()[i])) continue;
    low = std::min(low, mesh.Shades()[i]);
    high = std::max(high, mesh.Shades()[i]);
  }
  return {low, high};
}

TEST(MeshFactoryTest, OcclusionDarkensWhereFacesMeetAndNowhereElse) {
  const auto upright = [](const glm::vec3& n) { return std::abs(n.y) < 0.5f; };
  // A grounded box: its sides dark at the foot, where they meet the floor, and open above.
  const platform::Mesh& grounded = *MeshFactory::GroundedBox();
  const auto foot =
      ShadeRange(grounded, [&](glm::vec3 p, glm::vec3 n) { return upright(n) && p.y < -0.49f; });
  const auto above = ShadeRange(grounded, [&](glm::vec3 p, glm::vec3 n) { return upright(n) && p.y > 0; });
  const auto top = ShadeRange(grounded, [](glm::vec3, glm::vec3 n) { return n.y > 0.5f; });
  EXPECT_LT(foot.second, 0.6f);
  EXPECT_FLOAT_EQ(above.first, 1);
  EXPECT_FLOAT_EQ(top.first, 1);
  // A box that stands on nothing (a floor slab) has no corner to darken.
  EXPECT_FLOAT_EQ(ShadeRange(*MeshFactory::Box(), [](glm::vec3, glm::vec3) { return true; }).first, 1);
  // A tower: the wall darkens just under its ledge's overhang, not down its height.
  const platform::Mesh& tower = *MeshFactory::Tower();
  const auto eaves = ShadeRange(tower, [&](glm::vec3 p, glm::vec3 n) {
    return upright(n) && p.y > 0.29f && p.y < 0.31f && std::abs(p.x) < 0.45f && std::abs(p.z) < 0.45f;
  });
  const auto wall = ShadeRange(tower, [&](glm::vec3 p, glm::vec3 n) { return upright(n) && p.y < 0.2f; });
  EXPECT_LT(eaves.first, 0.5f);
  EXPECT_FLOAT_EQ(wall.first, 1);
}

TEST(MeshFactoryTest, AnIslandsTextureRunsFromItsPointUpToItsHilltop) {
  const platform::Mesh& island = *MeshFactory::Island();
  float lowest = 1, highest = -1, vLowest = -1, vHighest = -1;
  for (std::size_t i = 0; i < island.Positions().size(); ++i) {
    const float y = island.Positions()[i].y;
    if (y < lowest) lowest = y, vLowest = island.Uvs()[i].y;
    if (y > highest) highest = y, vHighest = island.Uvs()[i].y;
  }
  EXPECT_NEAR(vLowest, 0, 1e-5f);
  EXPECT_NEAR(vHighest, 1, 1e-5f);
}

}  // namespace
}  // namespace rollway
