/*
 * Builds meshes from a four-vertex square and checks what Mesh::Create fills in, measures and
 * refuses. Good data comes back with normals, uvs and bounds; bad data comes back as null with one
 * line in the log.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace platform {
namespace {

// A unit square in the xz plane at height 2, facing up, as two triangles.
std::vector<glm::vec3> Square() { return {{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}}; }
// The order of the corners sets the facing. For 0, 2, 1 the edges from corner 0 are (1, 0, 1) and
// (1, 0, 0), and their cross product is (0, 1, 0), which is up.
const std::vector<std::uint32_t> kSquareIndices = {0, 2, 1, 0, 3, 2};

TEST(MeshTest, MissingNormalsAreComputedAndBoundsEncloseThePositions) {
  const MeshRef mesh = Mesh::Create("floor", Square(), {}, {}, kSquareIndices);
  ASSERT_TRUE(mesh);

  for (const glm::vec3& normal : mesh->Normals()) {
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f) << "counter-clockwise from above faces up";
  }
  // No uvs were given, yet there is one for each of the four vertices.
  EXPECT_EQ(mesh->Uvs().size(), 4u);
  EXPECT_EQ(mesh->TriangleCount(), 2u);
  EXPECT_EQ(mesh->LocalBounds().min, glm::vec3(0, 2, 0));
  EXPECT_EQ(mesh->LocalBounds().max, glm::vec3(1, 2, 1));

  const Bounds moved = mesh->LocalBounds().Transformed(glm::translate(glm::mat4(1), glm::vec3(0, 0, 10)));
  EXPECT_EQ(moved.Center(), glm::vec3(0.5f, 2, 10.5f));
}

TEST(MeshTest, InconsistentDataIsRefused) {
  Log::SetEcho(false);
  // Lines captured earlier would spoil the count at the end.
  Log::ClearCaptured();
  struct Case {
    const char* what;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
  };
  // Each case breaks one rule and keeps the rest valid. The square has vertices 0 to 3, so 4 is
  // the first index out of range.
  const std::vector<Case> cases = {
      {"normals for another vertex count", {{0, 1, 0}}, {}, kSquareIndices},
      {"uvs for another vertex count", {}, {{0, 0}, {1, 1}}, kSquareIndices},
      {"a broken triangle", {}, {}, {0, 1}},
      {"an index past the vertices", {}, {}, {0, 1, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mesh::Create("bad", Square(), c.normals, c.uvs, c.indices), nullptr) << c.what;
  }
  EXPECT_EQ(Log::TakeLines().size(), cases.size()) << "one error line each";
}

}  // namespace
}  // namespace platform
