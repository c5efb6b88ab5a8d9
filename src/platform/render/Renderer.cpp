#include "platform/render/Renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/Light.h"
#include "platform/render/MeshPass.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/TrailRibbons.h"
#include "platform/render/UiCanvas.h"
#include "platform/render/WorldBend.h"
#include "platform/render/WorldBender.h"
#include "platform/render/WorldView.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

const Material& DefaultMaterial() {
  static const Material material = [] {
    Material m("Default");
    m.color = {0.8f, 0.8f, 0.8f, 1};
    return m;
  }();
  return material;
}

bool IsSoftwareRasteriser(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

struct Renderer::Gpu {
  std::unique_ptr<SkyPass> sky;
  std::unique_ptr<MeshPass> meshes;
  std::unique_ptr<TrailRibbons> trails;
  std::unique_ptr<OverlayPainter> painter;
  std::unique_ptr<UiCanvas> canvas;
  std::unique_ptr<FrameTarget> target;
  GlResourceCache cache;
};

Renderer::Renderer(Engine& engine, std::shared_ptr<Window> window, const RendererOptions& options)
    : engine_(engine), registry_(RenderRegistry::Of(engine)), window_(std::move(window)), options_(options) {}

Renderer::~Renderer() {
  // GL objects belong to the window's context: make it the current one as they go. (A lost
  // context still takes the calls, as no-ops.)
  if (gpu_) window_->MakeCurrent();
  gpu_.reset();
}

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, std::shared_ptr<Window> window,
                                           const RendererOptions& options, std::string& error) {
  if (!window) {
    error = "there is no window to draw in";
    return nullptr;
  }
  if (!window->MakeCurrent()) {
    error = "the window has no OpenGL ES context";
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer(engine, std::move(window), options));
  auto gpu = std::make_unique<Gpu>();
  gpu->meshes = MeshPass::Create(error);
  if (gpu->meshes) gpu->trails = TrailRibbons::Create(error);
  if (gpu->trails) gpu->sky = SkyPass::Create(error);
  if (gpu->sky) gpu->painter = OverlayPainter::Create(error);
  if (!gpu->painter) return nullptr;
  gpu->canvas = UiCanvas::Create(error);
  if (!gpu->canvas) return nullptr;

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  renderer->maxSamples_ = static_cast<int>(maxSamples);
  renderer->softwareRasteriser_ = IsSoftwareRasteriser(GlRendererName());
  gpu->target = FrameTarget::Create(options.present, renderer->WantedSamples(),
                                    glm::max(renderer->window_->DrawableSize(), glm::ivec2(1)), error);
  if (!gpu->target) return nullptr;
  renderer->gpu_ = std::move(gpu);
  return renderer;
}

void Renderer::Render() {
  if (!drawing_) return;
  DrawFrame();
  if (options_.present && !contextLost_) window_->Present();
}

glm::ivec2 Renderer::FrameSize() const { return gpu_->target->Size(); }

Antialiasing Renderer::FrameAntialiasing() const {
  switch (gpu_->target->Samples()) {
    case 0:
      return Antialiasing::Off;
    case 2:
      return Antialiasing::X2;
    default:
      return Antialiasing::X4;
  }
}

int Renderer::WantedSamples() const {
  const RenderSettings* settings = engine_.GetSystem<RenderSettings>();
  const Antialiasing wanted = settings != nullptr ? settings->AntialiasingFor(softwareRasteriser_)
                                                  : RenderSettings::DefaultAntialiasing(softwareRasteriser_);
  return std::min(static_cast<int>(wanted), maxSamples_);
}

void Renderer::DrawFrame() {
  if (contextLost_) return;
  if (!window_->MakeCurrent()) {
    contextLost_ = true;
    Log::Error("renderer: the OpenGL ES context is lost; nothing more is drawn");
    return;
  }
  const glm::ivec2 size = window_->DrawableSize();
  if (size.x <= 0 || size.y <= 0) return;  // minimised
  FrameTarget& target = *gpu_->target;
  std::string error;
  if (!target.Configure(WantedSamples(), size, error)) {
    Log::Error(fmt::format("renderer: {}", error));
    return;
  }

  stats_ = {};
  target.Bind();
  DrawWorld(size);
  DrawUi(size);
  target.Resolve();
  gpu_->cache.Purge();
  CheckContext();
}

void Renderer::DrawWorld(glm::ivec2 size) {
  const Camera* camera = registry_.First<Camera>();
  glDepthMask(GL_TRUE);
  if (camera == nullptr || !camera->skyTexture) {
    const glm::vec4 background = camera != nullptr ? camera->backgroundColor : glm::vec4(0, 0, 0, 1);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (camera == nullptr) return;

  const WorldView view = WorldView::Of(*camera, engine_.Drawn(), registry_.First<Light>(),
                                       WorldBend::Of(registry_.First<WorldBender>()), size);
  stats_.drawCalls += gpu_->sky->Draw(view, gpu_->cache);

  const Frustum frustum(view.viewProjection);
  batches_.Clear();
  for (MeshRenderer* renderer : registry_.All<MeshRenderer>()) {
    if (!renderer->mesh || !RenderRegistry::Drawn(*renderer)) continue;
    glm::mat4 model = engine_.Drawn().LocalToWorld(renderer->GetTransform());
    model[3] -= glm::vec4(view.eye, 0);
    const Material& material = renderer->DrawnMaterial() ? *renderer->DrawnMaterial() : DefaultMaterial();
    batches_.Add(renderer->mesh, material, model, frustum, view.bend);
  }
  batches_.Sort();
  stats_.culled = batches_.Culled();
  gpu_->meshes->Draw(view, batches_, gpu_->cache, stats_);

  trails_.clear();
  for (TrailRenderer* trail : registry_.All<TrailRenderer>()) {
    if (RenderRegistry::Drawn(*trail)) trails_.push_back(trail);
  }
  stats_.drawCalls += gpu_->trails->Draw(view, engine_.Drawn(), trails_);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void Renderer::DrawUi(glm::ivec2 size) {
  if (auto* ui = engine_.GetSystem<UiSystem>())
    stats_.drawCalls += gpu_->canvas->Draw(*ui, size, gpu_->cache);

  overlay_.Reset(size);
  engine_.DispatchOverlay(overlay_);
  stats_.drawCalls += gpu_->painter->Paint(overlay_, size, gpu_->cache);
}

void Renderer::CheckContext() {
  const GLenum error = GlPendingError();
  if (error == GL_NO_ERROR) return;
  if (error == GL_CONTEXT_LOST) {
    contextLost_ = true;
    Log::Error("renderer: the OpenGL ES context is lost; nothing more is drawn");
    return;
  }
  // Later errors of the same kind would flood the log: report the first of a run.
  static GLenum reported = GL_NO_ERROR;
  if (error != reported) Log::Error(fmt::format("renderer: GL error 0x{:04x} in a frame", error));
  reported = error;
  while (GlPendingError() != GL_NO_ERROR) {
  }
}

void Renderer::Finish() const {
  if (!contextLost_) glFinish();
}

Image Renderer::ReadPixels() const {
  if (contextLost_) return {};
  return gpu_->target->ReadPixels();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  const Image image = ReadPixels();
  if (image.Empty()) {
    error = "no frame has been drawn";
    return false;
  }
  return image.SavePng(file, error);
}

}  // namespace platform
