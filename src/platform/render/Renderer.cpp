/*
 * Draws a frame of the world and the UI through a fixed chain of passes over one window's OpenGL
 * ES context. `Create` builds every pass or fails, and compiles ahead by priming when the frames
 * are presented. Each frame makes the context current, fits the target to the window, gathers the
 * enabled meshes into sorted batches, and draws shadows, opaque meshes, sky, transparent meshes,
 * trails, particles and tint, then the UI and the overlay. The order matters, since later passes
 * blend over earlier ones. A lost context sets `contextLost_`, after which drawing, presenting and
 * reading back do nothing.
 */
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
#include "platform/render/ParticlePass.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/Sky.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TintPass.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/TrailRibbons.h"
#include "platform/render/UiCanvas.h"
#include "platform/render/WorldBend.h"
#include "platform/render/WorldBender.h"
#include "platform/render/WorldView.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// One shared light grey, for renderers without a material and for every shadow caster.
const Material& DefaultMaterial() {
  static const Material material = [] {
    Material m("Default");
    m.color = {0.8f, 0.8f, 0.8f, 1};
    return m;
  }();
  return material;
}

// Looks for known software drivers by name within the GL renderer string; the answer picks the
// default anti-aliasing.
bool IsSoftwareRasteriser(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

struct Renderer::Gpu {
  std::unique_ptr<SkyPass> sky;
  std::unique_ptr<ShadowPass> shadows;
  std::unique_ptr<MeshPass> meshes;
  std::unique_ptr<TintPass> tint;
  std::unique_ptr<TrailRibbons> trails;
  std::unique_ptr<ParticlePass> particles;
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
  // On a failure below, the local `gpu` is destroyed before `renderer`, while the window is held
  // and its context current.
  std::unique_ptr<Renderer> renderer(new Renderer(engine, std::move(window), options));
  auto gpu = std::make_unique<Gpu>();
  gpu->meshes = MeshPass::Create(error);
  // Each pass is made only if the one before succeeded, so `error` keeps the first failure and a
  // null painter stands for a failure anywhere in the chain.
  if (gpu->meshes) gpu->trails = TrailRibbons::Create(error);
  if (gpu->trails) gpu->particles = ParticlePass::Create(error);
  if (gpu->particles) gpu->sky = SkyPass::Create(error);
  if (gpu->sky) gpu->shadows = ShadowPass::Create(error);
  if (gpu->shadows) gpu->tint = TintPass::Create(error);
  if (gpu->tint) gpu->painter = OverlayPainter::Create(error);
  if (!gpu->painter) return nullptr;
  gpu->canvas = UiCanvas::Create(error);
  if (!gpu->canvas) return nullptr;

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  renderer->maxSamples_ = static_cast<int>(maxSamples);
  renderer->softwareRasteriser_ = IsSoftwareRasteriser(GlRendererName());
  // `WantedSamples` reads the two fields set just above, so they come first. A minimised window
  // can report size 0; the target gets at least 1×1.
  gpu->target = FrameTarget::Create(options.present, renderer->WantedSamples(),
                                    glm::max(renderer->window_->DrawableSize(), glm::ivec2(1)), error);
  if (!gpu->target) return nullptr;
  renderer->gpu_ = std::move(gpu);
  if (options.present) renderer->Prime();
  return renderer;
}

void Renderer::Prime() {
  Gpu& gpu = *gpu_;
  const bool shadows = ShadowsWanted();
  // A frame of its own, through the passes every frame goes through: a small triangle in the middle
  // of the screen in a material of each kind the programs tell apart, opaque, blended and added,
  // casting a shadow, under a sky with its cloud floor.
  static const std::vector<MaterialRef> materials = [] {
    std::vector<MaterialRef> made;
    for (int features = 0; features < 8; ++features) {
      const bool lit = (features & 1) != 0, edged = (features & 2) != 0, glossy = (features & 4) != 0;
      // Gloss without lighting is skipped: `features` 4 and 6 drop out, leaving six combinations,
      // each opaque and at alpha 0.5, which with the additive one makes 13 materials.
      if (glossy && !lit) continue;
      for (const float alpha : {1.0f, 0.5f}) {
        MaterialRef material = Material::Create("Primer");
        material->lighting = lit ? 1.0f : 0.0f;
        material->edgeWidth = edged ? 0.1f : 0.0f;
        material->specular = glossy ? 0.5f : 0.0f;
        material->color.a = alpha;
        material->mainTexture = Primer::Texture();
        made.push_back(material);
      }
    }
    MaterialRef glow = Material::Create("Primer");
    glow->blend = Material::Blend::Additive;
    glow->mainTexture = Primer::Texture();
    made.push_back(glow);
    return made;
  }();
  // `view` keeps a pointer to this sky, so it has to outlive the draws below.
  Sky sky;
  sky.cloudDepth = 10;
  sky.cloudTexture = Primer::Texture();
  WorldView view;
  view.sky = &sky;
  view.shadows = shadows;
  view.shadowDistance = 10;
  const Frustum frustum(view.viewProjection);
  BatchList primer;
  for (const MaterialRef& material : materials)
    primer.Add(Primer::Triangle(), *material, glm::mat4(1), frustum, view.bend);
  primer.Sort();
  RenderStats stats;
  if (shadows) {
    const glm::mat4 lightViewProjection = ShadowPass::LightViewProjection(view);
    BatchList casters;
    casters.Add(Primer::Triangle(), DefaultMaterial(), glm::mat4(1), Frustum(lightViewProjection), view.bend);
    casters.Sort();
    gpu.shadows->Draw(view, lightViewProjection, casters, gpu.cache, stats);
  }
  gpu.target->Bind();
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const unsigned shadowMap = gpu.shadows->DepthTexture();
  gpu.meshes->Draw(view, primer, MeshPass::Layer::Opaque, shadowMap, gpu.cache, stats);
  gpu.sky->Draw(view, gpu.cache);
  gpu.meshes->Draw(view, primer, MeshPass::Layer::Transparent, shadowMap, gpu.cache, stats);
  gpu.trails->Prime();
  gpu.particles->Prime();
  gpu.tint->Prime();
  gpu.canvas->Prime(gpu.cache);
  gpu.painter->Prime(gpu.cache);
  // Clearing depth obeys the depth mask, so writes go back on first; the clear then wipes the
  // sample shapes from the target.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (shadows) {
    // And the map says everything is lit again.
    gpu.shadows->Clear();
    gpu.target->Bind();
  }
  // `DrawFrame` compares these with the target and settings, and primes again when either differs.
  primedSamples_ = gpu.target->Samples();
  primedShadows_ = shadows;
}

void Renderer::Render() {
  if (!drawing_) return;
  DrawFrame();
  // The context may be lost inside `DrawFrame`, so the flag is tested after it.
  if (options_.present && !contextLost_) window_->Present();
}

glm::ivec2 Renderer::FrameSize() const { return gpu_->target->Size(); }

Antialiasing Renderer::FrameAntialiasing() const {
  // Answers with what the target really has, which the driver's limit may hold below the player's
  // choice.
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
  // The enum's value is the sample count: 4 wanted on a driver that allows 2 gives 2.
  return std::min(static_cast<int>(wanted), maxSamples_);
}

bool Renderer::ShadowsWanted() const {
  const RenderSettings* settings = engine_.GetSystem<RenderSettings>();
  return settings == nullptr || settings->Shadows();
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
  // Samples and size are asked for anew each frame, so a resize or a changed setting is taken up
  // here, before the frame is drawn.
  if (!target.Configure(WantedSamples(), size, error)) {
    Log::Error(fmt::format("renderer: {}", error));
    return;
  }

  // A target of another shape (anti-aliasing changed) is drawn with code compiled anew.
  if (options_.present && (target.Samples() != primedSamples_ || ShadowsWanted() != primedShadows_)) Prime();
  // Priming draws into the same target, and so must be over before the frame's own drawing starts.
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
  if (camera == nullptr) {
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  WorldView view =
      WorldView::Of(*camera, engine_.Drawn(), registry_.First<Light>(), registry_.First<Sky>(),
                    WorldBend::Of(registry_.First<WorldBender>()), size, engine_.Time().GameTime());
  const bool shadows = view.shadows && ShadowsWanted();

  const Frustum frustum(view.viewProjection);
  const glm::mat4 lightViewProjection = shadows ? ShadowPass::LightViewProjection(view) : glm::mat4(1);
  const Frustum lightFrustum(lightViewProjection);
  batches_.Clear();
  casters_.Clear();
  for (MeshRenderer* renderer : registry_.All<MeshRenderer>()) {
    if (!renderer->mesh || !RenderRegistry::Drawn(*renderer)) continue;
    glm::mat4 model = engine_.Drawn().LocalToWorld(renderer->GetTransform());
    // Places the mesh relative to the eye: x 1005 seen from 1000 becomes 5. This keeps the numbers
    // small far from the origin; the 0 leaves the matrix's w alone.
    model[3] -= glm::vec4(view.eye, 0);
    const Material& material = renderer->DrawnMaterial() ? *renderer->DrawnMaterial() : DefaultMaterial();
    // The camera and the light cull separately, because a mesh outside the view can still throw
    // its shadow into it. Transparent materials cast none.
    batches_.Add(renderer->mesh, material, model, frustum, view.bend);
    // Depth alone is drawn for the shadows, so casters are grouped by their mesh alone.
    if (shadows && renderer->castShadows && !BatchList::Transparent(material))
      casters_.Add(renderer->mesh, DefaultMaterial(), model, lightFrustum, view.bend);
  }
  batches_.Sort();
  stats_.culled = batches_.Culled();
  if (shadows) {
    casters_.Sort();
    gpu_->shadows->Draw(view, lightViewProjection, casters_, gpu_->cache, stats_);
    // The shadow pass draws into its own map, so the frame's target is bound again.
    gpu_->target->Bind();
  }

  // A mask left off by an earlier pass would make the depth clear do nothing.
  glDepthMask(GL_TRUE);
  if (view.sky == nullptr) {
    const glm::vec4 background = camera->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colour is not cleared, as the sky pass is to cover it.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const unsigned shadowMap = gpu_->shadows->DepthTexture();
  gpu_->meshes->Draw(view, batches_, MeshPass::Layer::Opaque, shadowMap, gpu_->cache, stats_);
  // After the opaque meshes and before the transparent ones, which need the sky behind them to
  // blend with.
  stats_.drawCalls += gpu_->sky->Draw(view, gpu_->cache);
  gpu_->meshes->Draw(view, batches_, MeshPass::Layer::Transparent, shadowMap, gpu_->cache, stats_);

  trails_.clear();
  for (TrailRenderer* trail : registry_.All<TrailRenderer>()) {
    if (RenderRegistry::Drawn(*trail)) trails_.push_back(trail);
  }
  stats_.drawCalls += gpu_->trails->Draw(view, engine_.Drawn(), trails_);
  stats_.drawCalls += gpu_->particles->Draw(view, registry_.All<ParticleSystem>());
  // Tints the finished world; the UI comes later and keeps its own colours.
  stats_.drawCalls += gpu_->tint->Draw(view.tint);
  // The passes above may leave blending, culling or depth writes changed; the UI starts from a set
  // state.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void Renderer::DrawUi(glm::ivec2 size) {
  if (auto* ui = engine_.GetSystem<UiSystem>())
    stats_.drawCalls += gpu_->canvas->Draw(*ui, size, gpu_->cache);

  // The overlay is collected anew after the UI is drawn, so it lies on top.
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
  // An error that repeats frame after frame is logged once; a different code is logged and becomes
  // the one held back.
  if (error != reported) Log::Error(fmt::format("renderer: GL error 0x{:04x} in a frame", error));
  reported = error;
  // GL can hold several error flags; one left behind would be read as the next frame's.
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
  // A lost context gives an empty image, so it ends here as an error too.
  if (image.Empty()) {
    error = "no frame has been drawn";
    return false;
  }
  return image.SavePng(file, error);
}

}  // namespace platform
