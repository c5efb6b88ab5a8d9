#include "platform/render/MeshPass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/BatchList.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/WorldView.h"

namespace platform {

std::unique_ptr<MeshPass> MeshPass::Create(std::string& error) {
  std::unique_ptr<MeshPass> pass(new MeshPass());
  const ShaderSources::Program source = ShaderSources::World();
  pass->program_ = GlProgram::Build("world", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!pass->program_) return nullptr;
  glGenBuffers(1, &pass->instanceBuffer_);
  return pass;
}

MeshPass::~MeshPass() { glDeleteBuffers(1, &instanceBuffer_); }

void MeshPass::Draw(const WorldView& view, const BatchList& batches, GlResourceCache& cache,
                    RenderStats& stats) {
  GlProgram& world = *program_;
  world.Use();
  glUniformMatrix4fv(world.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform2f(world.Uniform("uBend"), view.bend.k.x, view.bend.k.y);
  glUniform3fv(world.Uniform("uToLight"), 1, glm::value_ptr(view.toLight));
  glUniform3fv(world.Uniform("uLightColor"), 1, glm::value_ptr(view.lightColor));
  glUniform3fv(world.Uniform("uAmbient"), 1, glm::value_ptr(view.ambient));
  glUniform3fv(world.Uniform("uFogColor"), 1, glm::value_ptr(view.fogColor));
  glUniform2f(world.Uniform("uFogRange"), view.fogRange.x, view.fogRange.y);
  glUniform1i(world.Uniform("uTexture"), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles wind counter-clockwise round their outward normal in the world's left-handed frame,
  // which shows clockwise on the screen.
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0);
  const auto instances = batches.Instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
               GL_STREAM_DRAW);
  for (const BatchList::Batch& batch : batches.Batches()) {
    const Material& material = *batch.material;
    if (batch.transparent) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    const GlResourceCache::GpuMesh& mesh = cache.MeshFor(*batch.mesh);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = batch.first * sizeof(DrawInstance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(
          GlResourceCache::kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
          reinterpret_cast<const void*>(base + offsetof(DrawInstance, model) + column * 4 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
      glVertexAttribPointer(
          GlResourceCache::kFirstInstanceAttribute + 4 + column, 3, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
          reinterpret_cast<const void*>(base + offsetof(DrawInstance, normal) + column * 3 * sizeof(float)));
    }
    glUniform4fv(world.Uniform("uColor"), 1, glm::value_ptr(material.color));
    glUniform4f(world.Uniform("uUvTransform"), material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, cache.TextureFor(material.mainTexture, true));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += static_cast<int>(batch.count);
  }
  glBindVertexArray(0);
}

}  // namespace platform
