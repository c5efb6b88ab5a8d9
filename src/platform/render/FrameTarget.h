#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/Image.h"

namespace platform {

/// Where a frame is drawn, and what is read back of it.
///
/// For a window (`toWindow`) without multisampling the frame is drawn straight into the window's
/// framebuffer, with no target of its own; with multisampling it is drawn into a multisampled
/// colour and depth target that is resolved straight into the window's framebuffer (one full-screen
/// pass, no copy in between). Off the window (screenshots, tests, benchmarks) it is drawn into a
/// target of its own, multisampled ones resolved into a plain colour target, which is read back.
class FrameTarget {
 public:
  /// A target of `size` pixels with `samples` samples a pixel (0 for none; the caller clamps to
  /// what the driver offers). Null, with `error`, when the driver cannot make it.
  static std::unique_ptr<FrameTarget> Create(bool toWindow, int samples, glm::ivec2 size, std::string& error);
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  /// Makes the target `size` pixels large with `samples` samples (a no-op when it is); false, with
  /// `error`, when it cannot be made (the target is then empty).
  bool Configure(int samples, glm::ivec2 size, std::string& error);
  /// Binds the target for drawing, over its whole size.
  void Bind() const;
  /// Ends the frame's drawing: resolves the samples into the window's framebuffer or into what is
  /// read back.
  void Resolve() const;
  /// The resolved frame, rows from the top; empty when there is none. For a window, what its
  /// framebuffer holds: the last frame until the window shows it.
  Image ReadPixels() const;

  glm::ivec2 Size() const { return size_; }
  int Samples() const { return samples_; }

 private:
  explicit FrameTarget(bool toWindow) : toWindow_(toWindow) {}
  void Free();

  bool toWindow_ = false;
  int samples_ = 0;
  glm::ivec2 size_{0, 0};
  // Drawn into `drawFramebuffer_`, resolved into `frameFramebuffer_`. Either may be 0, the window's
  // own, and they are one when there is nothing to resolve.
  unsigned drawFramebuffer_ = 0;
  unsigned drawColor_ = 0;
  unsigned depth_ = 0;
  unsigned frameFramebuffer_ = 0;
  unsigned frameColor_ = 0;
  bool made_ = false;
};

}  // namespace platform
