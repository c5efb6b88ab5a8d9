#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace platform {

class GlProgram;

/// One colour laid over the whole frame, blended by its alpha: the camera's `tint` (a flash),
/// after the world and before the UI.
class TintPass {
 public:
  static std::unique_ptr<TintPass> Create(std::string& error);
  ~TintPass();
  TintPass(const TintPass&) = delete;
  TintPass& operator=(const TintPass&) = delete;

  /// Lays `tint` over the frame; the draw calls it took (none for a clear tint).
  int Draw(const glm::vec4& tint);
  /// Draws once, faintly, so that a driver compiles what it draws with now (see `MeshPass::Prime`).
  void Prime();

 private:
  TintPass() = default;
  int Paint(const glm::vec4& tint);

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
};

}  // namespace platform
