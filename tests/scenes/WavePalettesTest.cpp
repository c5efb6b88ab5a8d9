#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/ContactObjects.h"
#include "scenes/DifficultyWaves.h"
#include "scenes/WavePalettes.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

float Luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The rules docs/look.md gives the palette, checked on every row.
TEST(WavePalettesTest, EachWaveLooksUnlikeEveryOtherAndKeepsItsContrast) {
  const std::vector<WavePalette> rows = WavePalettes();
  ASSERT_EQ(rows.size(), DifficultyWaves().size()) << "one palette per difficulty wave";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "wave " << i + 1);
    const WavePalette& row = rows[i];
    // A deep sky above, hazing toward the horizon.
    EXPECT_LT(Luminance(row.zenith), Luminance(row.horizon) - 0.2f);
    // The path stands out from the clouds it hangs over, darker or lighter.
    for (const glm::vec3& floor : {row.floorEasy, row.floorMedium, row.floorHard}) {
      EXPECT_GE(std::abs(Luminance(floor) - Luminance(row.cloudLight)), 0.3f);
    }
    // The clouds below show through the gaps as a darker floor.
    EXPECT_LT(Luminance(row.deepCloudLight), Luminance(row.cloudLight) - 0.2f);
    // A player sees each wave as a new one, in the sky and on the path: no two look alike.
    for (std::size_t j = 0; j < i; ++j) {
      SCOPED_TRACE(::testing::Message() << "beside wave " << j + 1);
      const WavePalette& other = rows[j];
      EXPECT_GT(glm::distance(row.zenith, other.zenith) + glm::distance(row.horizon, other.horizon), 0.15f);
      EXPECT_GT(glm::distance(row.floorEasy, other.floorEasy), 0.3f);
    }
  }
}

TEST(WavePalettesTest, NoFloorTakesTheObstaclesWarningColour) {
  testing::TestWorld world;
  platform::GameObject& obstacle = world.Engine().CreateObject("Obstacle");
  ContactObjects::Obstacle(obstacle, {1, 1, 1});
  const glm::vec3 warning = glm::vec3(obstacle.Get<platform::MeshRenderer>()->SharedMaterial()->color);
  int wave = 0;
  for (const WavePalette& row : WavePalettes()) {
    SCOPED_TRACE(::testing::Message() << "wave " << ++wave);
    for (const glm::vec3& floor : {row.floorEasy, row.floorMedium, row.floorHard}) {
      EXPECT_GT(glm::distance(floor, warning), 0.35f);
    }
  }
}

}  // namespace
}  // namespace rollway
