#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/BatchList.h"
#include "platform/render/Image.h"
#include "platform/ui/Overlay.h"

namespace platform {

class Engine;
class RenderRegistry;
class TrailRenderer;
class Window;

struct RendererOptions {
  /// Draw into the window's framebuffer and show each frame there; off for screenshots and tests,
  /// which draw into a target of the renderer's own and read it back. A renderer that presents also
  /// primes its programs before its first frame (`Renderer::Prime`), so that a run's frames never
  /// wait for a driver compiling.
  bool present = true;
};

/// What the last frame took.
struct RenderStats {
  /// Every draw call: shadow casters, sky, mesh batches, trails, particles, tint, UI and overlay.
  int drawCalls = 0;
  /// Groups of renderers sharing a mesh and a material, each drawn with one instanced call.
  int batches = 0;
  int instances = 0;
  /// Mesh renderers left out because their bent bounds are off screen.
  int culled = 0;
};

/// The OpenGL ES 3.0 renderer, an engine system: at step 6 of every frame it draws the world from the
/// first `Camera` (the sun's shadow map, the first `Sky`, then every `MeshRenderer` and
/// `TrailRenderer`, lit and shadowed by the first `Light` and faded by the camera's fog, then the
/// particles of every `ParticleSystem` at once, all bent by the first `WorldBender`, then the camera's
/// tint), of those enabled on active objects, as the engine's `RenderRegistry` lists them (the first:
/// the one enabled longest ago), then the retained UI (`UiSystem`'s controls, through `UiCanvas`),
/// then the overlay hooks
/// (`Engine::DispatchOverlay`), into the window's framebuffer (or, not presenting, a target of its
/// own), from which `ReadPixels` reads.
///
/// Anti-aliasing follows the engine's `RenderSettings` (without them, the driver's default), read
/// at every frame, so a change shows from the next frame on; it is clamped to what the driver
/// offers.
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

  /// Step 6 of the frame: draws the frame and shows it in the window, unless drawing is switched off.
  void Render() override;
  /// Draws the scenes as they are now (also between frames: the console's screenshot), without
  /// showing them: `ReadPixels` reads the frame until the window shows it.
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
  /// The anti-aliasing of the last frame (of the next, before one is drawn).
  Antialiasing FrameAntialiasing() const;
  /// Whether the driver rasterises in software (Mesa's llvmpipe or softpipe, SwiftShader).
  bool SoftwareRasteriser() const { return softwareRasteriser_; }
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
  /// Draws every program in every way a frame may use it, into the target, and clears it (again
  /// when the anti-aliasing or the shadows change): a driver
  /// that compiles its code when a program is first drawn in a way (Mesa's llvmpipe takes tens of
  /// milliseconds for each) does it before the first frame instead of in the middle of a run.
  void Prime();
  /// Samples a pixel for the next frame, from the settings and what the driver offers.
  int WantedSamples() const;
  /// Whether the settings let the sun cast shadows (they do without settings).
  bool ShadowsWanted() const;

  Engine& engine_;
  RenderRegistry& registry_;
  std::shared_ptr<Window> window_;
  RendererOptions options_;
  std::unique_ptr<Gpu> gpu_;
  BatchList batches_;
  std::vector<TrailRenderer*> trails_;  // the frame's, kept for their storage
  BatchList casters_;
  Overlay overlay_;
  RenderStats stats_;
  bool drawing_ = true;
  bool contextLost_ = false;
  bool softwareRasteriser_ = false;
  int maxSamples_ = 0;
  int primedSamples_ = -1;
  bool primedShadows_ = false;
};

}  // namespace platform
