#include "platform/render/FrameTarget.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

std::unique_ptr<FrameTarget> FrameTarget::Create(int samples, glm::ivec2 size, std::string& error) {
  std::unique_ptr<FrameTarget> target(new FrameTarget(samples));
  if (!target->Resize(size, error)) return nullptr;
  return target;
}

FrameTarget::~FrameTarget() { Free(); }

void FrameTarget::Free() {
  if (drawFramebuffer_ != frameFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(1, &frameFramebuffer_);
  if (drawColor_ != frameColor_) glDeleteRenderbuffers(1, &drawColor_);
  glDeleteRenderbuffers(1, &frameColor_);
  glDeleteRenderbuffers(1, &depth_);
  drawFramebuffer_ = frameFramebuffer_ = drawColor_ = frameColor_ = depth_ = 0;
  size_ = {0, 0};
}

bool FrameTarget::Resize(glm::ivec2 wanted, std::string& error) {
  if (wanted == size_ && frameFramebuffer_ != 0) return true;
  Free();
  auto attach = [&](unsigned& framebuffer, unsigned& color, int sampleCount, bool withDepth) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, wanted.x, wanted.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (withDepth) {
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, wanted.x,
                                       wanted.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  bool complete = attach(frameFramebuffer_, frameColor_, 0, samples_ == 0);
  if (samples_ > 0) {
    complete = complete && attach(drawFramebuffer_, drawColor_, samples_, true);
  } else {
    drawFramebuffer_ = frameFramebuffer_;
    drawColor_ = frameColor_;
  }
  if (!complete) {
    error = fmt::format("the {}x{} frame buffer could not be made", wanted.x, wanted.y);
    Free();
    return false;
  }
  size_ = wanted;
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
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::Present() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Image FrameTarget::ReadPixels() const {
  Image image;
  if (frameFramebuffer_ == 0) return image;
  image.width = size_.x;
  image.height = size_.y;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                     static_cast<std::size_t>(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(&bottomUp[static_cast<std::size_t>(image.height - 1 - y) * row], row,
                &image.rgba[static_cast<std::size_t>(y) * row]);
  }
  return image;
}

}  // namespace platform
