#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/ui/UiBatch.h"

namespace platform {

class GlResourceCache;
class UiBatchPainter;
class UiSystem;

/// The renderer's pass for the retained UI: lays the UI's controls out for the frame's size (a
/// screenshot may differ from the screen), gathers their drawing into one `UiBatch` and paints it
/// over the world and under the overlay hooks. Needs the GL context current.
class UiCanvas {
 public:
  /// Null, with `error` saying why, when the shaders cannot be built.
  static std::unique_ptr<UiCanvas> Create(std::string& error);
  ~UiCanvas();
  UiCanvas(const UiCanvas&) = delete;
  UiCanvas& operator=(const UiCanvas&) = delete;

  /// Draws the UI on a screen of `screenSize` pixels; the number of draw calls it took.
  int Draw(UiSystem& ui, glm::ivec2 screenSize, GlResourceCache& cache);
  /// What the last `Draw` painted.
  const UiBatch& Drawn() const { return batch_; }

  /// Paints a nearly clear quad, so that a driver compiles the painter's code now.
  void Prime(GlResourceCache& cache);

 private:
  UiCanvas() = default;

  std::unique_ptr<UiBatchPainter> painter_;
  UiBatch batch_;
};

}  // namespace platform
