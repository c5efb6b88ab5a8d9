#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace platform {

class GlProgram;
class GlResourceCache;
class UiBatch;

/// Draws a `UiBatch` over the frame with OpenGL ES: one draw call per batch draw, each binding its
/// textures to as many texture units. Needs the GL context current.
class UiPainter {
 public:
  /// Null, with `error` saying why, when the shaders cannot be built.
  static std::unique_ptr<UiPainter> Create(std::string& error);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  /// Paints on a screen of `screenSize` pixels; the number of draw calls it took.
  int Paint(const UiBatch& batch, glm::ivec2 screenSize, GlResourceCache& cache);

 private:
  UiPainter() = default;

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
};

}  // namespace platform
