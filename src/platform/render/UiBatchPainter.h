#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace platform {

class GlProgram;
class GlResourceCache;
class UiBatch;

/// Paints a `UiBatch` over the frame with OpenGL ES, in screen pixels: one draw call per batch draw,
/// each binding its textures to as many texture units. The retained UI (`UiCanvas`) and the overlay
/// hooks' drawing (`OverlayPainter`) both end here. Needs the GL context current.
class UiBatchPainter {
 public:
  /// Null, with `error` saying why, when the shaders cannot be built.
  static std::unique_ptr<UiBatchPainter> Create(std::string& error);
  ~UiBatchPainter();
  UiBatchPainter(const UiBatchPainter&) = delete;
  UiBatchPainter& operator=(const UiBatchPainter&) = delete;

  /// Paints on a screen of `screenSize` pixels; the number of draw calls it took.
  int Paint(const UiBatch& batch, glm::ivec2 screenSize, GlResourceCache& cache);
  /// Paints a nearly clear quad, so that a driver compiles the program's code now (see
  /// `MeshPass::Prime`).
  void Prime(GlResourceCache& cache);

 private:
  UiBatchPainter() = default;
  /// What an unused coverage slot holds.
  static const TextureRef& NoCoverage();

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned sampler_ = 0;
};

}  // namespace platform
