#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/ui/UiBatch.h"

namespace platform {

class GlResourceCache;
class Overlay;
class UiBatchPainter;

/// Paints overlay drawing (rectangles, images with their fill, text from the font's atlases) over
/// the frame, in the order drawn, as one `UiBatch`: mixed shapes and text share draw calls, so a
/// frame's overlay is usually one call.
class OverlayPainter {
 public:
  static std::unique_ptr<OverlayPainter> Create(std::string& error);
  ~OverlayPainter();
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;

  /// Paints on a screen of `screenSize` pixels; the number of draw calls it took.
  int Paint(const Overlay& overlay, glm::ivec2 screenSize, GlResourceCache& cache);

  /// Paints a nearly clear quad, so that a driver compiles the painter's code now.
  void Prime(GlResourceCache& cache);

 private:
  OverlayPainter() = default;

  std::unique_ptr<UiBatchPainter> painter_;
  UiBatch batch_;
};

}  // namespace platform
