#pragma once

#include <memory>
#include <string>

namespace platform {

class GlProgram;
class GlResourceCache;
struct WorldView;

/// The first pass of the world: the sky texture over the whole screen, looked up by the height of
/// each pixel's view ray so the horizon stays level however the camera pitches. Depth is neither
/// tested nor written, so everything drawn later lies in front of it.
class SkyPass {
 public:
  static std::unique_ptr<SkyPass> Create(std::string& error);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  /// Draws the view's sky; the draw calls it took (none without a sky texture).
  int Draw(const WorldView& view, GlResourceCache& cache);

 private:
  SkyPass() = default;

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
};

}  // namespace platform
