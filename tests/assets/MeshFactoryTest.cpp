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
      {"Box", &MeshFactory::Box()},   {"Sphere", &MeshFactory::Sphere()}, {"Quad", &MeshFactory::Quad()},
      {"Gem", &MeshFactory::Gem()},   {"Arch", &MeshFactory::Arch()},     {"Tower", &MeshFactory::Tower()},
      {"Ring", &MeshFactory::Ring()},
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

}  // namespace
}  // namespace rollway
