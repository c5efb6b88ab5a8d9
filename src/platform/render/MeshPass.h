#pragma once

#include <memory>
#include <string>

namespace platform {

class BatchList;
class GlProgram;
class GlResourceCache;
struct RenderStats;
struct WorldView;

/// The world's meshes: every batch of a `BatchList` as one instanced draw call, lit by the view's
/// sun, faded by its fog and bent by its bend. Opaque batches write depth; transparent ones blend
/// over them without writing it.
class MeshPass {
 public:
  static std::unique_ptr<MeshPass> Create(std::string& error);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  /// Draws the sorted batches; adds its draw calls, batches and instances to `stats`.
  void Draw(const WorldView& view, const BatchList& batches, GlResourceCache& cache, RenderStats& stats);

 private:
  MeshPass() = default;

  std::unique_ptr<GlProgram> program_;
  unsigned instanceBuffer_ = 0;
};

}  // namespace platform
