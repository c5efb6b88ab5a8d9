#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/render/BatchList.h"
#include "platform/render/Image.h"
#include "platform/ui/Overlay.h"

namespace platform {

class Engine;
class Window;

struct RendererOptions {
  /// Multisampling of the frame (0 for none); clamped to what the driver offers.
  int samples = 0;
  /// Show each frame in the window; off for screenshots, tests and benchmarks, which only read back.
  bool present = true;
};

/// What the last frame took.
struct RenderStats {
  /// Every draw call: sky, mesh batches, trails, UI and overlay.
  int drawCalls = 0;
  /// Groups of renderers sharing a mesh and a material, each drawn with one instanced call.
  int batches = 0;
  int instances = 0;
  /// Mesh renderers left out because their bent bounds are off screen.
  int culled = 0;
};

/// The OpenGL ES 3.0 renderer, an engine system: at step 6 of every frame it draws the world from the
/// first active, enabled `Camera` (sky, then every active `MeshRenderer` and `TrailRenderer`, lit by
/// the first `Light` and faded by the camera's fog, all bent by the first `WorldBender`), then the
/// retained UI (`UiSystem`'s controls, through `UiCanvas`), then the overlay hooks
/// (`Engine::DispatchOverlay`), into its own framebuffer, which it shows in the window and from which
/// `ReadPixels` reads.
///
/// Mesh renderers are grouped by mesh and material, and each group is one instanced draw call;
/// transparent materials (alpha below 1) are drawn after the opaque ones, farthest group first,
/// without writing depth. Positions reach the GPU relative to the camera, so precision holds
/// however far the run has gone. Meshes and textures are uploaded the first time they are drawn
/// and kept while their shared objects live.
///
/// A context that is lost (or was never there) stops drawing with one error line; `ContextLost`
/// tells the loop to end.
class Renderer : public EngineSystem {
 public:
  /// A renderer drawing into `window`'s context. Null, with `error` saying why, when the shaders or
  /// the framebuffer cannot be made.
  static std::unique_ptr<Renderer> Create(Engine& engine, std::shared_ptr<Window> window,
                                          const RendererOptions& options, std::string& error);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Step 6 of the frame: draws the frame, unless drawing is switched off.
  void Render() override;
  /// Draws the scenes as they are now (also between frames: the console's screenshot).
  void DrawFrame();
  /// Whether `Render` draws (on by default). Off, frames run without drawing: a screenshot taken
  /// after many frames draws only the last.
  void SetDrawing(bool drawing) { drawing_ = drawing; }

  /// Waits until the GPU has finished everything asked of it: what a frame really costs, for
  /// measurements (drawing only queues work).
  void Finish() const;
  /// The last frame as drawn, rows from the top.
  Image ReadPixels() const;
  /// The last frame as a PNG file; false, with `error`, when it cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

  const RenderStats& LastFrameStats() const { return stats_; }
  /// The size of the last frame in pixels.
  glm::ivec2 FrameSize() const;
  /// What the overlay hooks drew in the last frame.
  const Overlay& LastOverlay() const { return overlay_; }
  bool ContextLost() const { return contextLost_; }
  Window& GetWindow() const { return *window_; }

 private:
  struct Gpu;
  Renderer(Engine& engine, std::shared_ptr<Window> window, const RendererOptions& options);
  void DrawWorld(glm::ivec2 size);
  void DrawUi(glm::ivec2 size);
  void CheckContext();

  Engine& engine_;
  std::shared_ptr<Window> window_;
  RendererOptions options_;
  std::unique_ptr<Gpu> gpu_;
  BatchList batches_;
  Overlay overlay_;
  RenderStats stats_;
  bool drawing_ = true;
  bool contextLost_ = false;
};

}  // namespace platform
