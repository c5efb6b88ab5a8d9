#include "platform/render/SkyPass.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/WorldView.h"

namespace platform {

std::unique_ptr<SkyPass> SkyPass::Create(std::string& error) {
  std::unique_ptr<SkyPass> pass(new SkyPass());
  const ShaderSources::Program source = ShaderSources::Sky();
  pass->program_ = GlProgram::Build("sky", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!pass->program_) return nullptr;
  // The triangle's corners come from gl_VertexID; the array only has to exist.
  glGenVertexArrays(1, &pass->vertexArray_);
  return pass;
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vertexArray_); }

int SkyPass::Draw(const WorldView& view, GlResourceCache& cache) {
  if (!view.sky) return 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  program_->Use();
  glUniformMatrix4fv(program_->Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view.viewProjection)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.TextureFor(view.sky, true));
  glUniform1i(program_->Uniform("uSky"), 0);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  return 1;
}

}  // namespace platform
