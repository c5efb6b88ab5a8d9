/*
 * Builds the shared sample mesh and texture on first use and a fresh identity instance per call.
 */
#include "platform/render/Primer.h"

#include <cstdint>
#include <vector>

namespace platform {

const MeshRef& Primer::Triangle() {
  static const MeshRef mesh =
      Mesh::Create("Primer", {{-0.1f, -0.1f, 0.5f}, {0.1f, -0.1f, 0.5f}, {0, 0.1f, 0.5f}}, {}, {}, {0, 1, 2});
  return mesh;
}

const TextureRef& Primer::Texture() {
  static const TextureRef texture = Texture::Create("Primer", 4, 4, std::vector<std::uint8_t>(64, 255));
  return texture;
}

DrawInstance Primer::Identity() {
  DrawInstance instance{};
  // Steps of 5 and 4 hit the diagonals of a 4×4 and a 3×3 matrix: 0, 5, 10, 15 and 0, 4, 8.
  for (int k = 0; k < 4; ++k) instance.model[k * 5] = 1;
  for (int k = 0; k < 3; ++k) instance.normal[k * 4] = 1;
  return instance;
}

}  // namespace platform
