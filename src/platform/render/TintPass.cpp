/*
 * Blends one colour over the whole frame with a single triangle that has no vertex buffer. `Draw`
 * and `Prime` both go through `Paint`, which sets its own state and returns with depth testing,
 * depth writes and blending off.
 */
#include "platform/render/TintPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShaderSources.h"

namespace platform {

std::unique_ptr<TintPass> TintPass::Create(std::string& error) {
  std::unique_ptr<TintPass> pass(new TintPass());
  const ShaderSources::Program source = ShaderSources::Tint();
  pass->program_ = GlProgram::Build("tint", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!pass->program_) return nullptr;
  glGenVertexArrays(1, &pass->vertexArray_);
  return pass;
}

TintPass::~TintPass() { glDeleteVertexArrays(1, &vertexArray_); }

int TintPass::Draw(const glm::vec4& tint) {
  if (tint.a <= 0) return 0;
  return Paint(tint);
}

void TintPass::Prime() { Paint({0, 0, 0, 0.01f}); }

int TintPass::Paint(const glm::vec4& tint) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The tint's alpha mixes the colours, while the zero and one factors leave the target's own
  // alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  program_->Use();
  glUniform4fv(program_->Uniform("uTint"), 1, glm::value_ptr(tint));
  glBindVertexArray(vertexArray_);
  // No vertex attributes are enabled, so the vertex shader has to place the three corners from the
  // vertex index.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace platform
