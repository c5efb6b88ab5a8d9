/*
 * Keeps a frame's drawing target and its readable result as two framebuffer names, which are equal
 * when nothing has to be resolved. Configure builds them, Bind aims drawing at the first, Resolve
 * copies its colour into the second, and ReadPixels reads the second, so a multisampled frame must
 * be resolved before it is read. Each of these steps, and the destructor, works on the GL context
 * current at the time.
 */
#include "platform/render/FrameTarget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/GlApi.h"

namespace platform {

std::unique_ptr<FrameTarget> FrameTarget::Create(bool toWindow, int samples, glm::ivec2 size,
                                                 std::string& error) {
  std::unique_ptr<FrameTarget> target(new FrameTarget(toWindow));
  if (!target->Configure(samples, size, error)) return nullptr;
  return target;
}

FrameTarget::~FrameTarget() { Free(); }

void FrameTarget::Free() {
  // Names of 0 (the window's framebuffer, or nothing made) are ignored by the deletes.
  if (drawFramebuffer_ != frameFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(1, &frameFramebuffer_);
  if (drawColor_ != frameColor_) glDeleteRenderbuffers(1, &drawColor_);
  glDeleteRenderbuffers(1, &frameColor_);
  glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a repeated Free harmless, as when the destructor follows a failed Configure.
  drawFramebuffer_ = frameFramebuffer_ = drawColor_ = frameColor_ = depth_ = 0;
  size_ = {0, 0};
  made_ = false;
}

bool FrameTarget::Configure(int samples, glm::ivec2 wanted, std::string& error) {
  // After a failure made_ is false, so asking again for the same size and samples tries afresh.
  if (made_ && wanted == size_ && samples == samples_) return true;
  Free();
  samples_ = samples;
  // The names are written straight into the members, so Free can clean up a half-built target.
  // Only one call per Configure passes withDepth, so depth_ is never overwritten while it names a
  // live buffer.
  auto attach = [&](unsigned& framebuffer, unsigned& color, int sampleCount, bool withDepth, GLenum format) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // A sample count of 0 gives ordinary single-sampled storage, so one path serves both kinds.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, wanted.x, wanted.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (withDepth) {
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, wanted.x,
                                       wanted.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
  };
  // A multisampled frame resolves into the window's framebuffer only from a colour format of the
  // same kind: with alpha or without, as the window has it.
  GLenum colorFormat = GL_RGBA8;
  if (toWindow_) {
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alphaBits);
    if (alphaBits == 0) colorFormat = GL_RGB8;
  }
  bool complete = true;
  // Off the window with 4 samples, this framebuffer gets colour only and the multisampled one
  // below gets the depth; with 0 samples it is drawn into directly and needs its own depth.
  if (!toWindow_) complete = attach(frameFramebuffer_, frameColor_, 0, samples_ == 0, GL_RGBA8);
  if (samples_ > 0) {
    complete = complete && attach(drawFramebuffer_, drawColor_, samples_, true, colorFormat);
  } else {
    // Sharing the names is what Resolve tests to skip its work and Free to avoid deleting twice.
    // For a window both are 0.
    drawFramebuffer_ = frameFramebuffer_;
    drawColor_ = frameColor_;
  }
  if (!complete) {
    error =
        fmt::format("the {}x{} frame buffer with {} samples could not be made", wanted.x, wanted.y, samples_);
    Free();
    return false;
  }
  size_ = wanted;
  made_ = true;
  return true;
}

void FrameTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::Resolve() const {
  if (drawFramebuffer_ == frameFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFramebuffer_);
  // The rectangles are equal because a multisampled source cannot be scaled while it is resolved.
  // Depth is left behind.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Nothing more is drawn into the samples this frame: the driver may drop them.
  const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  // Invalidating discards the contents, so it has to come after the blit.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer_);
}

Image FrameTarget::ReadPixels() const {
  Image image;
  if (!made_) return image;
  image.width = size_.x;
  image.height = size_.y;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                     static_cast<std::size_t>(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFramebuffer_);
  // The buffer has no padding between rows; a larger alignment could add some and write past its
  // end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // GL returns the bottom row first. With a height of 3, rows 0, 1 and 2 of the image come from
    // rows 2, 1 and 0.
    std::copy_n(&bottomUp[static_cast<std::size_t>(image.height - 1 - y) * row], row,
                &image.rgba[static_cast<std::size_t>(y) * row]);
  }
  return image;
}

}  // namespace platform
