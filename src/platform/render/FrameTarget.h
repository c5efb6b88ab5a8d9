#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/Image.h"

namespace platform {

/// Where a frame is drawn: a colour and depth target of the screen's size, multisampled when asked,
/// resolved into a plain colour target that is read back and shown in the window.
class FrameTarget {
 public:
  /// A target with `samples` samples a pixel (0 for none; the caller clamps to what the driver
  /// offers) of `size` pixels. Null, with `error`, when the driver cannot make it.
  static std::unique_ptr<FrameTarget> Create(int samples, glm::ivec2 size, std::string& error);
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  /// Makes the target `size` pixels large (a no-op when it is); false, with `error`, when it cannot
  /// be made (the target is then empty).
  bool Resize(glm::ivec2 size, std::string& error);
  /// Binds the target for drawing, over its whole size.
  void Bind() const;
  /// Ends the frame's drawing: resolves the samples into what is read back.
  void Resolve() const;
  /// Copies the resolved frame into the window's framebuffer.
  void Present() const;
  /// The resolved frame, rows from the top; empty when there is none.
  Image ReadPixels() const;

  glm::ivec2 Size() const { return size_; }
  int Samples() const { return samples_; }

 private:
  explicit FrameTarget(int samples) : samples_(samples) {}
  void Free();

  int samples_ = 0;
  glm::ivec2 size_{0, 0};
  // Drawn into `drawFramebuffer_` (multisampled when asked), resolved into `frameFramebuffer_`; the
  // two are one without multisampling.
  unsigned drawFramebuffer_ = 0;
  unsigned drawColor_ = 0;
  unsigned depth_ = 0;
  unsigned frameFramebuffer_ = 0;
  unsigned frameColor_ = 0;
};

}  // namespace platform
