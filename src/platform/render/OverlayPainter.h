#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GlProgram;
class GlResourceCache;
class Overlay;

/// Paints overlay drawing (rectangles, images with their fill, text from the font's atlases) over
/// the frame, in the order drawn. Consecutive commands that use the same texture share one draw
/// call, so a label is one call however long it is.
class OverlayPainter {
 public:
  static std::unique_ptr<OverlayPainter> Create(std::string& error);
  ~OverlayPainter();
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;

  /// Paints on a screen of `screenSize` pixels; the number of draw calls it took.
  int Paint(const Overlay& overlay, glm::ivec2 screenSize, GlResourceCache& cache);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Run {
    unsigned texture;
    std::size_t first;
    std::size_t count;
  };

  OverlayPainter() = default;
  void Add(unsigned texture, const std::vector<Vertex>& triangles);

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace platform
