#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/render/ShaderSources.h"

namespace platform {

class BatchList;
class GlProgram;
class GlResourceCache;
class Material;
struct RenderStats;
struct WorldView;

/// The world's meshes: every batch of a `BatchList` as one instanced draw call, lit by the view's
/// sun (in the shadow pass's shadows, when it drew them) and sky, faded by its fog and bent by its
/// bend. Opaque batches write depth; transparent ones blend over them (or add to them) without
/// writing it.
///
/// Each batch is drawn by the program compiled for what its material asks for
/// (`ShaderSources::WorldFeature`): a plain surface pays for no highlight, a surface without edges
/// for no outline. Every program is built when the pass is made. Every texture is sampled the same
/// way, repeated and filtered between mipmaps (the texture's own wrap and filter are the UI's), so
/// that one compiled form of each program serves all of them.
class MeshPass {
 public:
  /// Which of a frame's batches a `Draw` draws: the opaque ones, or the transparent ones after them.
  enum class Layer { Opaque, Transparent };

  static std::unique_ptr<MeshPass> Create(std::string& error);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  /// The features a material is drawn with, in a frame with (or without) a shadow map. An additive
  /// material has none: it is drawn in its own colour.
  static unsigned FeaturesOf(const Material& material, bool shadowMap);

  /// Draws the sorted batches of `layer`, comparing against the depth texture `shadowMap` where the
  /// view has a shadow map this frame; adds its draw calls, batches and instances to `stats`. The
  /// instances are uploaded by the opaque layer's draw, which must come first in a frame.
  void Draw(const WorldView& view, const BatchList& batches, Layer layer, unsigned shadowMap,
            GlResourceCache& cache, RenderStats& stats);

 private:
  MeshPass() = default;
  /// The program of `features`, its frame-wide uniforms set for `view` the first time in a frame.
  GlProgram& Use(unsigned features, const WorldView& view);

  std::array<std::unique_ptr<GlProgram>, ShaderSources::kWorldFeatureSets> programs_;
  // True for a program once its frame-wide uniforms hold this frame's view: cleared as the opaque
  // layer starts each frame, so that the transparent layer after it sets them again for none.
  std::array<bool, ShaderSources::kWorldFeatureSets> prepared_{};
  unsigned instanceBuffer_ = 0;
  unsigned sampler_ = 0;
};

}  // namespace platform
