#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>

namespace platform {

class BatchList;
class GlProgram;
class GlResourceCache;
struct RenderStats;
struct WorldView;

/// The sun's shadows: one depth map, `kSize` texels square (a software rasteriser pays about 4 ms a
/// frame more to fill a map of 1024²), drawn from the light over a box that
/// covers the stretch of world nearest the camera (`WorldView::shadowDistance` ahead of it). The
/// world pass then looks each surface up in it, a few filtered comparisons round the point, so
/// shadows have soft edges.
///
/// Everything is in bent camera-relative space, as the world pass draws it, so shadows fall where the
/// bent world shows them. The box is moved only by whole texels in the world, so standing shadows do
/// not crawl as the camera moves.
class ShadowPass {
 public:
  static constexpr int kSize = 512;

  /// Null, with `error`, when the program or the depth target cannot be made.
  static std::unique_ptr<ShadowPass> Create(std::string& error);
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  /// The light's view of the box for `view`: bent camera-relative positions to clip space. What
  /// lies outside it casts nothing (a `Frustum` of it culls the casters).
  static glm::mat4 LightViewProjection(const WorldView& view);

  /// Draws the depth of the opaque `casters` (batched with the light's frustum) and fills in the
  /// view's shadow fields for the passes after it; adds its draw calls to `stats`. Leaves the frame
  /// target unbound: the caller binds it again.
  void Draw(WorldView& view, const glm::mat4& lightViewProjection, const BatchList& casters,
            GlResourceCache& cache, RenderStats& stats);
  /// Empties the map: everything lit. Leaves the frame target unbound.
  void Clear();
  /// The depth texture, for the world pass's comparisons (always one, even before a first draw).
  unsigned DepthTexture() const { return depthTexture_; }

 private:
  ShadowPass() = default;

  std::unique_ptr<GlProgram> program_;
  unsigned depthTexture_ = 0;
  unsigned framebuffer_ = 0;
  unsigned instanceBuffer_ = 0;
};

}  // namespace platform
