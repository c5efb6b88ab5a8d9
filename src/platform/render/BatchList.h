#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class Frustum;
struct WorldBend;

/// One drawn copy of a mesh, as the world program reads it: the camera-relative model matrix and
/// the normal matrix, column by column.
struct DrawInstance {
  float model[16];
  float normal[9];
};

/// The mesh renderers of a frame, culled and grouped by mesh and material into batches (one
/// instanced draw call each), in the order they are drawn: opaque batches nearest first, so the
/// depth test spares the pixels hidden behind them, then transparent ones farthest first, so nearer
/// glass blends over what is behind it. Batches at the same distance keep the order in which they
/// were first added, and instances within a batch keep theirs. CPU only: no GL is needed.
class BatchList {
 public:
  struct Batch {
    const MeshRef* mesh = nullptr;
    const Material* material = nullptr;
    /// Where its instances start in `Instances()`, and how many.
    std::size_t first = 0;
    std::size_t count = 0;
    /// The distance of its nearest instance's origin from the camera.
    float nearest = 0;
    bool transparent = false;
  };

  /// Whether a material blends (is drawn after the opaque ones, without writing depth).
  static bool Transparent(const Material& material) {
    return material.color.a < 1 || material.blend == Material::Blend::Additive;
  }

  /// Starts a frame: forgets the last one's batches (keeping their storage).
  void Clear();
  /// Adds a renderer of `mesh` with `material` at `relativeModel` (its local-to-world matrix with
  /// the camera's position taken off). Left out, and false, when it is scaled to nothing or its
  /// bounds, bent by `bend`, lie outside `frustum` (counted in `Culled`). `mesh` and `material`
  /// must outlive the frame.
  bool Add(const MeshRef& mesh, const Material& material, const glm::mat4& relativeModel,
           const Frustum& frustum, const WorldBend& bend);
  /// Puts the batches in draw order and their instances one batch after another.
  void Sort();

  /// After `Sort`: the batches in draw order.
  std::span<const Batch> Batches() const { return batches_; }
  /// After `Sort`: every instance, batch after batch.
  std::span<const DrawInstance> Instances() const { return instances_; }
  /// Renderers left out since `Clear` because they were off screen.
  int Culled() const { return culled_; }

 private:
  struct KeyHash {
    std::size_t operator()(const std::pair<const Mesh*, const Material*>& key) const;
  };

  std::unordered_map<std::pair<const Mesh*, const Material*>, std::uint32_t, KeyHash> index_;
  std::vector<Batch> batches_;
  std::vector<DrawInstance> gathered_;
  std::vector<std::uint32_t> batchOf_;
  std::vector<DrawInstance> instances_;
  std::vector<std::uint32_t> order_;
  int culled_ = 0;
};

}  // namespace platform
