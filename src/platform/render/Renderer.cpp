#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <vector>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldBend.h"
#include "platform/render/WorldBender.h"
#include "platform/ui/UiBatch.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// The bend is applied to camera-relative positions, the same arithmetic as WorldBend::Apply.
constexpr const char* kBendFunction = R"(
uniform vec2 uBend;
vec3 Bend(vec3 relative) {
  relative.xy -= uBend * (relative.z * relative.z);
  return relative;
}
)";

constexpr const char* kFogFunction = R"(
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Fog(vec3 color, vec3 relative) {
  float amount = clamp((length(relative) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  return mix(color, uFogColor, amount);
}
)";

constexpr const char* kWorldVertex = R"(
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
out vec3 vNormal;
out vec2 vUv;
out vec3 vRelative;
void main() {
  vec3 relative = Bend((mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)).xyz);
  vRelative = relative;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

constexpr const char* kWorldFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec2 vUv;
in vec3 vRelative;
out vec4 fragColor;
void main() {
  vec4 albedo = uColor * texture(uTexture, vUv);
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(Fog(lit, vRelative), albedo.a);
}
)";

constexpr const char* kTrailVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aRelative;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
out vec3 vRelative;
void main() {
  vec3 relative = Bend(aRelative);
  vRelative = relative;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

constexpr const char* kTrailFragment = R"(
in vec4 vColor;
in vec3 vRelative;
out vec4 fragColor;
void main() { fragColor = vec4(Fog(vColor.rgb, vRelative), vColor.a); }
)";

// One triangle over the whole screen; each pixel looks up the sky by the height of its view ray.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
uniform mat4 uInverseViewProjection;
uniform sampler2D uSky;
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w);
  float elevation = asin(clamp(direction.y, -1.0, 1.0));
  fragColor = vec4(texture(uSky, vec2(0.5, 0.5 - elevation / 3.14159265)).rgb, 1.0);
}
)";

std::string Source(std::initializer_list<const char*> parts) {
  std::string source = "#version 300 es\nprecision highp float;\n";
  for (const char* part : parts) source += part;
  return source;
}

/// The six planes of a view volume, from its view-projection matrix (pointing inward).
class Frustum {
 public:
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 rows[4] = {
        glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
        glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    for (int axis = 0; axis < 3; ++axis) {
      planes_[static_cast<std::size_t>(axis * 2)] = rows[3] + rows[axis];
      planes_[static_cast<std::size_t>(axis * 2 + 1)] = rows[3] - rows[axis];
    }
  }

  bool Intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
      const glm::vec3 farthest(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                               plane.z >= 0 ? box.max.z : box.min.z);
      if (glm::dot(glm::vec3(plane), farthest) + plane.w < 0) return false;
    }
    return true;
  }

 private:
  std::array<glm::vec4, 6> planes_;
};

/// Per instance: the camera-relative model matrix and the normal matrix.
struct Instance {
  float model[16];
  float normal[9];
};

struct Batch {
  const MeshRef* mesh;
  const Material* material;
  std::vector<Instance> instances;
  float nearest = 0;
};

struct TrailVertex {
  float x, y, z, r, g, b, a;
};

const Material& DefaultMaterial() {
  static const Material material = [] {
    Material m("Default");
    m.color = {0.8f, 0.8f, 0.8f, 1};
    return m;
  }();
  return material;
}

}  // namespace

struct Renderer::Gpu {
  std::unique_ptr<GlProgram> world;
  std::unique_ptr<GlProgram> trail;
  std::unique_ptr<GlProgram> sky;
  std::unique_ptr<OverlayPainter> painter;
  std::unique_ptr<UiPainter> uiPainter;
  UiBatch uiBatch;
  GlResourceCache cache;
  unsigned instanceBuffer = 0;
  unsigned trailArray = 0;
  unsigned trailBuffer = 0;
  unsigned skyArray = 0;
  // The frame: drawn into `drawFramebuffer` (multisampled when asked), resolved into
  // `frameFramebuffer`, which is read back and shown.
  unsigned drawFramebuffer = 0;
  unsigned drawColor = 0;
  unsigned depth = 0;
  unsigned frameFramebuffer = 0;
  unsigned frameColor = 0;
  glm::ivec2 size{0, 0};
  int samples = 0;

  ~Gpu() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &trailBuffer);
    glDeleteVertexArrays(1, &trailArray);
    glDeleteVertexArrays(1, &skyArray);
    FreeTarget();
  }

  void FreeTarget() {
    if (drawFramebuffer != frameFramebuffer) glDeleteFramebuffers(1, &drawFramebuffer);
    glDeleteFramebuffers(1, &frameFramebuffer);
    if (drawColor != frameColor) glDeleteRenderbuffers(1, &drawColor);
    glDeleteRenderbuffers(1, &frameColor);
    glDeleteRenderbuffers(1, &depth);
    drawFramebuffer = frameFramebuffer = drawColor = frameColor = depth = 0;
    size = {0, 0};
  }

  bool EnsureTarget(glm::ivec2 wanted, std::string& error) {
    if (wanted == size && frameFramebuffer != 0) return true;
    FreeTarget();
    auto attach = [&](unsigned& framebuffer, unsigned& color, int sampleCount, bool withDepth) {
      glGenFramebuffers(1, &framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, wanted.x, wanted.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
      if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, wanted.x,
                                         wanted.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
      }
      return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool complete = attach(frameFramebuffer, frameColor, 0, samples == 0);
    if (samples > 0) {
      complete = complete && attach(drawFramebuffer, drawColor, samples, true);
    } else {
      drawFramebuffer = frameFramebuffer;
      drawColor = frameColor;
    }
    if (!complete) {
      error = fmt::format("the {}x{} frame buffer could not be made", wanted.x, wanted.y);
      FreeTarget();
      return false;
    }
    size = wanted;
    return true;
  }
};

Renderer::Renderer(Engine& engine, std::shared_ptr<Window> window, const RendererOptions& options)
    : engine_(engine), window_(std::move(window)), options_(options) {}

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
  const std::string worldVertex = Source({kBendFunction, kWorldVertex});
  const std::string worldFragment = Source({kFogFunction, kWorldFragment});
  const std::string trailVertex = Source({kBendFunction, kTrailVertex});
  const std::string trailFragment = Source({kFogFunction, kTrailFragment});
  const std::string skyVertex = Source({kSkyVertex});
  const std::string skyFragment = Source({kSkyFragment});
  gpu->world = GlProgram::Build("world", worldVertex.c_str(), worldFragment.c_str(), error);
  if (gpu->world) gpu->trail = GlProgram::Build("trail", trailVertex.c_str(), trailFragment.c_str(), error);
  if (gpu->trail) gpu->sky = GlProgram::Build("sky", skyVertex.c_str(), skyFragment.c_str(), error);
  if (gpu->sky) gpu->painter = OverlayPainter::Create(error);
  if (!gpu->painter) return nullptr;
  gpu->uiPainter = UiPainter::Create(error);
  if (!gpu->uiPainter) return nullptr;

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  gpu->samples = std::clamp(options.samples, 0, static_cast<int>(maxSamples));

  glGenBuffers(1, &gpu->instanceBuffer);
  glGenVertexArrays(1, &gpu->skyArray);
  glGenVertexArrays(1, &gpu->trailArray);
  glGenBuffers(1, &gpu->trailBuffer);
  glBindVertexArray(gpu->trailArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->trailBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                        reinterpret_cast<const void*>(offsetof(TrailVertex, r)));
  glBindVertexArray(0);

  if (!gpu->EnsureTarget(glm::max(renderer->window_->DrawableSize(), glm::ivec2(1)), error)) return nullptr;
  renderer->gpu_ = std::move(gpu);
  return renderer;
}

void Renderer::Render() {
  if (drawing_) DrawFrame();
}

glm::ivec2 Renderer::FrameSize() const { return gpu_->size; }

void Renderer::DrawFrame() {
  if (contextLost_) return;
  if (!window_->MakeCurrent()) {
    contextLost_ = true;
    Log::Error("renderer: the OpenGL ES context is lost; nothing more is drawn");
    return;
  }
  const glm::ivec2 size = window_->DrawableSize();
  if (size.x <= 0 || size.y <= 0) return;  // minimised
  std::string error;
  if (!gpu_->EnsureTarget(size, error)) {
    Log::Error(fmt::format("renderer: {}", error));
    return;
  }

  stats_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, gpu_->drawFramebuffer);
  glViewport(0, 0, size.x, size.y);
  DrawWorld(size);
  DrawUi(size);

  if (gpu_->drawFramebuffer != gpu_->frameFramebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu_->frameFramebuffer);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (options_.present) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->frameFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window_->Present();
  }
  gpu_->cache.Purge();
  CheckContext();
}

void Renderer::DrawWorld(glm::ivec2 size) {
  Camera* camera = nullptr;
  for (Camera* candidate : engine_.FindComponents<Camera>()) {
    if (candidate->Enabled()) {
      camera = candidate;
      break;
    }
  }
  glDepthMask(GL_TRUE);
  if (camera == nullptr || !camera->skyTexture) {
    const glm::vec4 background = camera != nullptr ? camera->backgroundColor : glm::vec4(0, 0, 0, 1);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (camera == nullptr) return;

  const glm::vec3 eye = camera->GetTransform().Position();
  const glm::mat4 viewProjection =
      camera->Projection(static_cast<float>(size.x) / static_cast<float>(size.y)) * camera->ViewRotation();
  WorldBend bend;
  for (WorldBender* bender : engine_.FindComponents<WorldBender>()) {
    if (bender->Enabled()) {
      bend = WorldBend::Of(bender);
      break;
    }
  }
  glm::vec3 toLight = -glm::normalize(Light::kDefaultDirection);
  glm::vec3 lightColor(1.0f, 0.97f, 0.9f);
  glm::vec3 ambient(0.5f, 0.53f, 0.6f);
  lightColor *= 0.75f;
  for (Light* light : engine_.FindComponents<Light>()) {
    if (!light->Enabled()) continue;
    toLight = -light->Direction();
    lightColor = light->color * light->intensity;
    ambient = light->ambient;
    break;
  }
  const glm::vec2 fogRange =
      camera->fog ? glm::vec2(camera->fogStart, camera->fogEnd) : glm::vec2(1e30f, 2e30f);

  // The sky.
  if (camera->skyTexture) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    gpu_->sky->Use();
    glUniformMatrix4fv(gpu_->sky->Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu_->cache.TextureFor(camera->skyTexture));
    glUniform1i(gpu_->sky->Uniform("uSky"), 0);
    glBindVertexArray(gpu_->skyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  }

  // Mesh renderers, grouped by mesh and material.
  const Frustum frustum(viewProjection);
  std::map<std::pair<const Mesh*, const Material*>, Batch> batches;
  for (MeshRenderer* renderer : engine_.FindComponents<MeshRenderer>()) {
    if (!renderer->Enabled() || !renderer->mesh) continue;
    glm::mat4 model = renderer->GetTransform().LocalToWorld();
    model[3] -= glm::vec4(eye, 0);
    const glm::mat3 linear(model);
    if (std::abs(glm::determinant(linear)) < 1e-12f) continue;  // scaled to nothing
    if (!frustum.Intersects(bend.Apply(renderer->mesh->LocalBounds().Transformed(model)))) {
      ++stats_.culled;
      continue;
    }
    const Material* material =
        renderer->DrawnMaterial() ? renderer->DrawnMaterial().get() : &DefaultMaterial();
    Batch& batch = batches[{renderer->mesh.get(), material}];
    const float distance = glm::length(glm::vec3(model[3]));
    if (batch.instances.empty()) {
      batch.mesh = &renderer->mesh;
      batch.material = material;
      batch.nearest = distance;
    }
    batch.nearest = std::min(batch.nearest, distance);
    Instance instance;
    std::copy_n(glm::value_ptr(model), 16, instance.model);
    const glm::mat3 normal = glm::inverseTranspose(linear);
    std::copy_n(glm::value_ptr(normal), 9, instance.normal);
    batch.instances.push_back(instance);
  }

  std::vector<Batch*> order;
  std::size_t instanceCount = 0;
  for (auto& [key, batch] : batches) {
    order.push_back(&batch);
    instanceCount += batch.instances.size();
  }
  // Opaque first; then transparent, farthest first, so nearer glass blends over what is behind it.
  std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
    const bool aClear = a->material->color.a < 1;
    const bool bClear = b->material->color.a < 1;
    if (aClear != bClear) return !aClear;
    return aClear && a->nearest > b->nearest;
  });
  std::vector<Instance> instances;
  instances.reserve(instanceCount);
  std::vector<std::size_t> firsts;
  for (const Batch* batch : order) {
    firsts.push_back(instances.size());
    instances.insert(instances.end(), batch->instances.begin(), batch->instances.end());
  }

  GlProgram& world = *gpu_->world;
  world.Use();
  glUniformMatrix4fv(world.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform2f(world.Uniform("uBend"), bend.k.x, bend.k.y);
  glUniform3fv(world.Uniform("uToLight"), 1, glm::value_ptr(toLight));
  glUniform3fv(world.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(world.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
  glUniform3fv(world.Uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(camera->fogColor)));
  glUniform2f(world.Uniform("uFogRange"), fogRange.x, fogRange.y);
  glUniform1i(world.Uniform("uTexture"), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles wind counter-clockwise round their outward normal in the world's left-handed frame,
  // which shows clockwise on the screen.
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, gpu_->instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
               instances.data(), GL_STREAM_DRAW);
  for (std::size_t b = 0; b < order.size(); ++b) {
    const Batch& batch = *order[b];
    const Material& material = *batch.material;
    const bool clear = material.color.a < 1;
    if (clear) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    const GlResourceCache::GpuMesh& mesh = gpu_->cache.MeshFor(*batch.mesh);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->instanceBuffer);
    const std::size_t base = firsts[b] * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(
          GlResourceCache::kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
          reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
      glVertexAttribPointer(
          GlResourceCache::kFirstInstanceAttribute + 4 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
          reinterpret_cast<const void*>(base + offsetof(Instance, normal) + column * 3 * sizeof(float)));
    }
    glUniform4fv(world.Uniform("uColor"), 1, glm::value_ptr(material.color));
    glUniform4f(world.Uniform("uUvTransform"), material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, gpu_->cache.TextureFor(material.mainTexture));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats_.drawCalls;
    ++stats_.batches;
    stats_.instances += static_cast<int>(batch.instances.size());
  }
  glBindVertexArray(0);

  // Trails: ribbons through their recorded points to the object's position, facing the camera.
  std::vector<TrailVertex> vertices;
  std::vector<std::pair<GLint, GLsizei>> strips;
  for (TrailRenderer* trail : engine_.FindComponents<TrailRenderer>()) {
    if (!trail->Enabled() || trail->PointCount() == 0) continue;
    std::vector<glm::vec3> points = trail->Positions();
    const glm::vec3 head = trail->GetTransform().Position();
    if (glm::distance(points.back(), head) > 1e-4f) points.push_back(head);
    if (points.size() < 2) continue;
    const auto first = static_cast<GLint>(vertices.size());
    glm::vec3 side(1, 0, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const glm::vec3 relative = points[i] - eye;
      const glm::vec3 along = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
      const glm::vec3 across = glm::cross(along, relative);
      if (glm::length(across) > 1e-6f) side = glm::normalize(across);
      const float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
      const glm::vec4 color = glm::mix(trail->endColor, trail->color, t);
      for (float s : {-0.5f, 0.5f}) {
        const glm::vec3 p = relative + side * (s * trail->width);
        vertices.push_back({p.x, p.y, p.z, color.r, color.g, color.b, color.a});
      }
    }
    strips.emplace_back(first, static_cast<GLsizei>(vertices.size()) - first);
  }
  if (!strips.empty()) {
    GlProgram& program = *gpu_->trail;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform2f(program.Uniform("uBend"), bend.k.x, bend.k.y);
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(camera->fogColor)));
    glUniform2f(program.Uniform("uFogRange"), fogRange.x, fogRange.y);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(gpu_->trailArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->trailBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TrailVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const auto& [first, count] : strips) {
      glDrawArrays(GL_TRIANGLE_STRIP, first, count);
      ++stats_.drawCalls;
    }
    glBindVertexArray(0);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void Renderer::DrawUi(glm::ivec2 size) {
  // The retained UI, laid out for the size of this frame (a screenshot may differ from the screen).
  if (auto* ui = engine_.GetSystem<UiSystem>()) {
    ui->LayOut(size);
    ui->Build(gpu_->uiBatch);
    stats_.drawCalls += gpu_->uiPainter->Paint(gpu_->uiBatch, size, gpu_->cache);
  }

  overlay_.Reset(size);
  engine_.DispatchOverlay(overlay_);
  stats_.drawCalls += gpu_->painter->Paint(overlay_, size, gpu_->cache);
}

void Renderer::CheckContext() {
  const GLenum error = glGetError();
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
  while (glGetError() != GL_NO_ERROR) {
  }
}

void Renderer::Finish() const {
  if (!contextLost_) glFinish();
}

Image Renderer::ReadPixels() const {
  Image image;
  if (contextLost_ || gpu_->frameFramebuffer == 0) return image;
  image.width = gpu_->size.x;
  image.height = gpu_->size.y;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                     static_cast<std::size_t>(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->frameFramebuffer);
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

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  const Image image = ReadPixels();
  if (image.Empty()) {
    error = "no frame has been drawn";
    return false;
  }
  return image.SavePng(file, error);
}

}  // namespace platform
