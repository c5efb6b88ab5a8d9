#pragma once

#include <memory>
#include <string>

namespace platform {

class GlProgram;
class GlResourceCache;
struct WorldView;

/// The view's `Sky`, worked out along each pixel's view ray (so the horizon stays level however the
/// camera pitches), with the cloud floor below the horizon. It lies at the far plane and is drawn
/// after the opaque world, with the depth test and without writing depth, so only the pixels
/// nothing covers pay for it, and everything transparent drawn later lies in front of it.
class SkyPass {
 public:
  static std::unique_ptr<SkyPass> Create(std::string& error);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  /// Draws the view's sky; the draw calls it took (none without a sky).
  int Draw(const WorldView& view, GlResourceCache& cache);

 private:
  SkyPass() = default;

  std::unique_ptr<GlProgram> program_;
  static constexpr int kColumns = 32;
  static constexpr int kRows = 24;

  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  int indexCount_ = 0;
  unsigned sampler_ = 0;
};

}  // namespace platform
