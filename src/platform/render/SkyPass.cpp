#include "platform/render/SkyPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Sky.h"
#include "platform/render/WorldUniforms.h"
#include "platform/render/WorldView.h"

namespace platform {
namespace {

/// Where the cloud floor's texture stands under the camera, in texture repeats, kept within one
/// repeat: worked out in double precision, so the clouds neither jitter nor swim far down a run.
float Wrapped(double position, double drift, double time, double scale) {
  const double at = (position + drift * time) * scale;
  return static_cast<float>(at - std::floor(at));
}

}  // namespace

std::unique_ptr<SkyPass> SkyPass::Create(std::string& error) {
  std::unique_ptr<SkyPass> pass(new SkyPass());
  const ShaderSources::Program source = ShaderSources::Sky();
  pass->program_ = GlProgram::Build("sky", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!pass->program_) return nullptr;
  // A grid over the screen, fine enough that the gradient between its vertices looks smooth.
  std::vector<float> corners;
  for (int row = 0; row <= kRows; ++row) {
    for (int column = 0; column <= kColumns; ++column) {
      corners.push_back(static_cast<float>(column) / kColumns * 2 - 1);
      corners.push_back(static_cast<float>(row) / kRows * 2 - 1);
    }
  }
  std::vector<std::uint16_t> indices;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const auto at = static_cast<std::uint16_t>(row * (kColumns + 1) + column);
      const auto up = static_cast<std::uint16_t>(at + kColumns + 1);
      indices.insert(indices.end(),
                     {at, static_cast<std::uint16_t>(at + 1), static_cast<std::uint16_t>(up + 1), at,
                      static_cast<std::uint16_t>(up + 1), up});
    }
  }
  pass->indexCount_ = static_cast<int>(indices.size());
  glGenVertexArrays(1, &pass->vertexArray_);
  glBindVertexArray(pass->vertexArray_);
  glGenBuffers(1, &pass->vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &pass->indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  // One bilinear look in the nearest mipmap: a trilinear one costs a software rasteriser twice as
  // much over the whole screen, and the haze hides what it would smooth.
  glGenSamplers(1, &pass->sampler_);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return pass;
}

SkyPass::~SkyPass() {
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

int SkyPass::Draw(const WorldView& view, GlResourceCache& cache) {
  if (view.sky == nullptr) return 0;
  const Sky& sky = *view.sky;
  // Where the depth is still clear: behind everything opaque drawn before it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  GlProgram& program = *program_;
  program.Use();
  SetWorldUniforms(program, view);
  glUniformMatrix4fv(program.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view.viewProjection)));
  const bool clouds = sky.cloudDepth > 0 && sky.cloudTexture != nullptr;
  glUniform4f(program.Uniform("uCloudPlane"), clouds ? sky.cloudDepth : 0.0f, sky.cloudScale,
              Wrapped(view.eye.x + sky.ShiftedBy().x, sky.cloudDrift.x, view.time, sky.cloudScale),
              Wrapped(view.eye.z + sky.ShiftedBy().y, sky.cloudDrift.y, view.time, sky.cloudScale));
  glUniform3fv(program.Uniform("uCloudLight"), 1, glm::value_ptr(sky.cloudLight));
  glUniform3fv(program.Uniform("uCloudShade"), 1, glm::value_ptr(sky.cloudShade));
  glUniform1f(program.Uniform("uCloudHaze"), std::max(sky.cloudHaze, 1.0f));
  // The deeper floor's texture runs across the upper one's (x and z swapped), so the two never line up.
  const bool deep = clouds && sky.deepCloudDepth > sky.cloudDepth && sky.cloudGaps > 0;
  const double deepScale = sky.cloudScale * 0.7;
  glUniform4f(program.Uniform("uDeepPlane"), deep ? sky.deepCloudDepth : 0.0f, static_cast<float>(deepScale),
              Wrapped(view.eye.z + sky.ShiftedBy().y, sky.cloudDrift.y * 0.5, view.time, deepScale),
              Wrapped(view.eye.x + sky.ShiftedBy().x, sky.cloudDrift.x * 0.5, view.time, deepScale));
  // How many of the texture's texels one cell of the grid spans on the deeper floor straight below
  // (further out, the shader divides by the square of how steeply the view ray falls).
  const glm::mat4 toWorld = glm::inverse(view.viewProjection);
  const auto ray = [&toWorld](float y) {
    const glm::vec4 far = toWorld * glm::vec4(0, y, 1, 1);
    return glm::normalize(glm::vec3(far) / far.w);
  };
  const float cellAngle = std::acos(std::clamp(glm::dot(ray(0), ray(2.0f / kRows)), -1.0f, 1.0f));
  const int texels = clouds ? sky.cloudTexture->Width() : 1;
  glUniform1f(program.Uniform("uDeepFootprint"),
              static_cast<float>(texels * deepScale * sky.deepCloudDepth) * cellAngle);
  glUniform3fv(program.Uniform("uDeepLight"), 1, glm::value_ptr(sky.deepCloudLight));
  glUniform3fv(program.Uniform("uDeepShade"), 1, glm::value_ptr(sky.deepCloudShade));
  // The gaps' edges are soft: thin cloud shows some of the floor below through it.
  glUniform2f(program.Uniform("uCloudGaps"), sky.cloudGaps - 0.15f, sky.cloudGaps + 0.15f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.TextureFor(sky.cloudTexture, true));
  glBindSampler(0, sampler_);
  glUniform1i(program.Uniform("uClouds"), 0);
  glBindVertexArray(vertexArray_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  glBindSampler(0, 0);
  glDepthFunc(GL_LESS);
  return 1;
}

}  // namespace platform
