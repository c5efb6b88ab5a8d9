#include "platform/render/ShadowPass.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/BatchList.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/WorldView.h"

namespace platform {
namespace {

// How far toward the light the box reaches beyond its half width: tall casters (towers) above the
// stretch shadow it from there.
constexpr float kReachTowardLight = 200;

struct LightBox {
  glm::vec3 centre;  // camera-relative
  glm::vec3 right, up, along;
  float half;
};

LightBox BoxOf(const WorldView& view) {
  LightBox box;
  box.along = -glm::normalize(view.toLight);
  const glm::vec3 worldUp = std::abs(box.along.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  box.right = glm::normalize(glm::cross(worldUp, box.along));
  box.up = glm::cross(box.along, box.right);
  // A little more than half the distance, centred a little past halfway out: the stretch the
  // camera sees nearest, at its full width.
  box.half = view.shadowDistance * 0.55f;
  box.centre = view.forward * (view.shadowDistance * 0.55f);
  // Whole texels in the world, across the light: then a standing caster covers the same texels
  // from frame to frame.
  const float texel = 2 * box.half / ShadowPass::kSize;
  const glm::vec3 world = view.eye + box.centre;
  for (const glm::vec3& axis : {box.right, box.up}) {
    const float at = glm::dot(world, axis);
    box.centre += axis * (std::floor(at / texel) * texel - at);
  }
  return box;
}

}  // namespace

std::unique_ptr<ShadowPass> ShadowPass::Create(std::string& error) {
  std::unique_ptr<ShadowPass> pass(new ShadowPass());
  const ShaderSources::Program source = ShaderSources::ShadowDepth();
  pass->program_ = GlProgram::Build("shadow", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!pass->program_) return nullptr;
  glGenTextures(1, &pass->depthTexture_);
  glBindTexture(GL_TEXTURE_2D, pass->depthTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Compared, not read: each look is a filtered share of the 2 x 2 texels round the point that are
  // nearer the light than the point is.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &pass->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, pass->framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, pass->depthTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A map that says everything is lit, for frames that draw none.
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the driver cannot draw into a depth texture for the shadows";
    return nullptr;
  }
  glGenBuffers(1, &pass->instanceBuffer_);
  return pass;
}

ShadowPass::~ShadowPass() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depthTexture_);
}

glm::mat4 ShadowPass::LightViewProjection(const WorldView& view) {
  const LightBox box = BoxOf(view);
  const float depth = box.half + kReachTowardLight;
  const glm::mat4 look = glm::lookAt(box.centre - box.along * depth, box.centre, box.up);
  return glm::ortho(-box.half, box.half, -box.half, box.half, 0.0f, depth + box.half) * look;
}

void ShadowPass::Clear() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowPass::Draw(WorldView& view, const glm::mat4& lightViewProjection, const BatchList& casters,
                      GlResourceCache& cache, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides: a one-sided quad casts as well as a closed box does. The offset keeps a lit
  // surface from finding itself a hair behind its own depth.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  GlProgram& program = *program_;
  program.Use();
  glUniform2f(program.Uniform("uBend"), view.bend.k.x, view.bend.k.y);
  glUniformMatrix4fv(program.Uniform("uShadowViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  const auto instances = casters.Instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
               GL_STREAM_DRAW);
  for (const BatchList::Batch& batch : casters.Batches()) {
    if (batch.transparent) continue;
    const GlResourceCache::GpuMesh& mesh = cache.MeshFor(*batch.mesh);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    GlResourceCache::PointInstances(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Clip space to the map's [0, 1]³.
  const glm::mat4 toMap =
      glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  view.shadowMapDrawn = true;
  view.shadowMatrix = toMap * lightViewProjection;
  view.shadowTexel = 2 * BoxOf(view).half / kSize;
  view.shadowNormalOffset = view.shadowTexel * 1.5f;
}

}  // namespace platform
