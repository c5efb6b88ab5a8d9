#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/bullet/SurfaceMesh.h"

namespace platform::detail {

/// Surface meshes by what they are made of, bit for bit: for a surface touching no neighbour, the
/// corners of its member boxes in its frame, in member order (a piece copied from a template has the
/// same corners as every other copy wherever it is placed, so its mesh is built once); for one that
/// touches a neighbour, those and its sides and its neighbours' sides in its frame. Meshes no surface
/// uses are kept for a while (a piece is often taken down and put up again).
class SurfaceMeshCache {
 public:
  using Key = std::vector<glm::vec3>;

  /// The mesh built for `key`, or null.
  std::shared_ptr<const SurfaceMesh> Find(const Key& key);
  void Insert(Key key, std::shared_ptr<const SurfaceMesh> mesh);

  /// How many meshes no surface uses are kept at most.
  static constexpr std::size_t kKeptUnused = 32;

 private:
  struct Entry {
    std::size_t hash;
    Key key;
    std::shared_ptr<const SurfaceMesh> mesh;
    std::uint64_t lastUse;
  };

  static std::size_t Hash(const Key& key);
  static bool Same(const Key& a, const Key& b);
  void DropUnused();

  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};

}  // namespace platform::detail
