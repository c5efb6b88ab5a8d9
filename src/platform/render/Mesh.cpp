/*
 * Checks the arrays handed in, fills in the optional ones left empty, then moves them all into a
 * mesh given out as read-only. The checks must run first: the smooth normals index the positions
 * unchecked, and readers of a finished mesh can count on one normal, texture coordinate and shade
 * per vertex.
 */
#include "platform/render/Mesh.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::vector<glm::vec3> SmoothNormals(const std::vector<glm::vec3>& positions,
                                     const std::vector<std::uint32_t>& indices) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3& a = positions[indices[i]];
    const glm::vec3& b = positions[indices[i + 1]];
    const glm::vec3& c = positions[indices[i + 2]];
    // Unnormalised, so larger triangles weigh more.
    const glm::vec3 face = glm::cross(b - a, c - a);
    for (std::size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
  }
  for (glm::vec3& normal : normals) {
    const float length = glm::length(normal);
    // A vertex in no triangle, or only in triangles without area, still has a zero sum here;
    // dividing by its length would give NaN, so it points up instead.
    normal = length > 0 ? normal / length : glm::vec3(0, 1, 0);
  }
  return normals;
}

}  // namespace

MeshRef Mesh::Create(std::string name, std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                     std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices,
                     std::vector<float> shades) {
  // Holds `name` by reference, so it may only be called before the name is moved into the mesh
  // below.
  auto fail = [&name](const std::string& why) {
    Log::Error(fmt::format("mesh \"{}\": {}", name, why));
    return nullptr;
  };
  if (!normals.empty() && normals.size() != positions.size()) {
    return fail(fmt::format("{} normals for {} vertices", normals.size(), positions.size()));
  }
  if (!uvs.empty() && uvs.size() != positions.size()) {
    return fail(fmt::format("{} texture coordinates for {} vertices", uvs.size(), positions.size()));
  }
  if (!shades.empty() && shades.size() != positions.size()) {
    return fail(fmt::format("{} shades for {} vertices", shades.size(), positions.size()));
  }
  if (indices.size() % 3 != 0) return fail(fmt::format("{} indices are not whole triangles", indices.size()));
  for (std::uint32_t index : indices) {
    if (index >= positions.size())
      return fail(fmt::format("index {} past {} vertices", index, positions.size()));
  }

  if (normals.empty()) normals = SmoothNormals(positions, indices);
  if (uvs.empty()) uvs.assign(positions.size(), glm::vec2(0));
  if (shades.empty()) shades.assign(positions.size(), 1.0f);

  // The constructor is private, which `std::make_shared` could not reach.
  std::shared_ptr<Mesh> mesh(new Mesh());
  mesh->name_ = std::move(name);
  // Taken while `positions` still holds its data; the next line empties it.
  mesh->bounds_ = Bounds::Around(positions);
  mesh->positions_ = std::move(positions);
  mesh->normals_ = std::move(normals);
  mesh->uvs_ = std::move(uvs);
  mesh->shades_ = std::move(shades);
  mesh->indices_ = std::move(indices);
  return mesh;
}

}  // namespace platform
