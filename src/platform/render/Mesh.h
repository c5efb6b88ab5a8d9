#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Bounds.h"

namespace platform {

class Mesh;

/// Meshes are shared and never change once made: the renderer uploads each one once, and any
/// number of renderers can draw it.
using MeshRef = std::shared_ptr<const Mesh>;

/// Triangles to draw: per-vertex positions, normals, texture coordinates and shades, and three
/// indices per triangle (counter-clockwise seen from the front), with the bounds of the positions.
/// A vertex's shade is the occlusion baked into the mesh: 1 open to the sky, less in a corner where
/// faces meet. It scales the ambient light the vertex gets, and half as much the sun's (a corner is
/// seen darker even in sunlight).
class Mesh {
 public:
  /// A mesh from its vertices and triangles. Without normals, smooth normals are computed from the
  /// triangles (area-weighted); without texture coordinates, every vertex gets (0, 0); without
  /// shades, every vertex gets 1. Null (and an error line) when normals, texture coordinates or
  /// shades are given for a different number of vertices, the indices are not whole triangles, or an
  /// index names no vertex.
  static MeshRef Create(std::string name, std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                        std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices,
                        std::vector<float> shades = {});

  const std::string& Name() const { return name_; }
  const std::vector<glm::vec3>& Positions() const { return positions_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  const std::vector<float>& Shades() const { return shades_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t VertexCount() const { return positions_.size(); }
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  /// The box around the positions, in the mesh's own space.
  const Bounds& LocalBounds() const { return bounds_; }

 private:
  Mesh() = default;

  std::string name_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<float> shades_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
};

}  // namespace platform
