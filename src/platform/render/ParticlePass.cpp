/*
 * Turns the live particles of all drawn systems into camera-facing quads on the CPU and draws them
 * with one call. `Build` appends four vertices per visible particle to a shared list, and `Submit`
 * uploads that list and draws it through an index buffer that grows when needed. `Prime` sends a
 * fixed quad down the same path without a view.
 */
#include "platform/render/ParticlePass.h"

#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/WorldUniforms.h"
#include "platform/render/WorldView.h"

namespace platform {

std::unique_ptr<ParticlePass> ParticlePass::Create(std::string& error) {
  std::unique_ptr<ParticlePass> pass(new ParticlePass());
  const ShaderSources::Program source = ShaderSources::Particle();
  pass->program_ = GlProgram::Build("particle", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!pass->program_) return nullptr;
  glGenVertexArrays(1, &pass->vertexArray_);
  glGenBuffers(1, &pass->vertexBuffer_);
  glGenBuffers(1, &pass->indexBuffer_);
  // Bound before the attribute setup so that the vertex array records the layout and the vertex
  // buffer; later draws only need to bind it again.
  glBindVertexArray(pass->vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  // The element buffer belongs to the vertex array: bound here, it stays with it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indexBuffer_);
  glBindVertexArray(0);
  return pass;
}

ParticlePass::~ParticlePass() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void ParticlePass::Build(const ParticleSystem& system, const WorldView& view, std::vector<Vertex>& vertices) {
  // Dots face the camera square on: its right and up, with the world's up as the reference (the
  // camera never rolls); looking straight up or down, the world's x stands in for right.
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), view.forward);
  // With the view along the world's y the cross product is close to zero, and normalising it would
  // give NaN or a jittery axis.
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::normalize(glm::cross(view.forward, right));
  for (const ParticleSystem::Particle& p : system.Particles()) {
    const float half = p.SizeNow() * 0.5f;
    const glm::vec4 color = p.ColorNow();
    if (half <= 0 || color.a <= 0) continue;
    // Vertices are relative to the eye, so `centre` is also the line of sight to the particle,
    // which the streak below relies on.
    const glm::vec3 centre = p.position - view.eye;
    glm::vec3 across = right * half;
    glm::vec3 along = up * half;
    glm::vec3 middle = centre;
    const glm::vec3 streak = p.velocity * p.stretch;
    const float length = glm::length(streak);
    // Only a path longer than the dot is wide becomes a streak. With size 0.2, speed 10 and
    // `stretch` 0.05 the path is 0.5 long, more than 0.2, so the quad reaches 0.25 either way from
    // a middle set 0.25 behind the particle.
    if (length > half * 2) {
      // From where it was `stretch` seconds ago to where it is, across the line of sight.
      const glm::vec3 side = glm::cross(streak, centre);
      // A particle moving straight toward or away from the eye has no sideways direction to widen
      // the streak in, so it stays a dot.
      if (glm::length(side) > 1e-6f) {
        across = glm::normalize(side) * half;
        along = streak * 0.5f;
        middle = centre - streak * 0.5f;
      }
    }
    // Premultiplied; a glow keeps no alpha, so it only adds.
    const float a = color.a;
    // A colour of (1, 0.5, 0) at alpha 0.5 is written as (0.5, 0.25, 0), with 0.5 kept when laid
    // over and 0 when additive. One blend function thus serves both kinds in the same draw.
    const float keep = p.additive ? 0.0f : a;
    // The order matters to `Submit`, whose two triangles, 0 1 2 and 2 1 3, share the edge between
    // corners 1 and 2.
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const glm::vec2& c : corners) {
      const glm::vec3 at = middle + across * c.x + along * c.y;
      vertices.push_back({at.x, at.y, at.z, c.x, c.y, color.r * a, color.g * a, color.b * a, keep});
    }
  }
}

void ParticlePass::Submit(const WorldView* view, const Vertex* vertices, std::size_t quads) {
  // The indices depend only on a quad's number, so they are rebuilt only for a larger count than
  // before; quad 1 gets 4 5 6 6 5 7. Smaller draws use the front of the same buffer.
  if (quads > indexedQuads_) {
    std::vector<std::uint32_t> indices;
    indices.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q) {
      for (std::uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + k);
    }
    // The element buffer is reached through its vertex array, so that must be bound for the upload
    // to go to the right buffer.
    glBindVertexArray(vertexArray_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexedQuads_ = quads;
  }
  program_->Use();
  // Without a view the identity is used, so the vertices are taken as clip-space positions.
  const glm::mat4 viewProjection = view != nullptr ? view->viewProjection : glm::mat4(1);
  glUniformMatrix4fv(program_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  if (view != nullptr) SetWorldUniforms(*program_, *view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source is already multiplied by its alpha, hence the factor of one. The second pair of
  // factors leaves the target's own alpha as it was.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), vertices,
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// The quad's light is only 0.01 per channel and its alpha is 0, so it adds next to nothing to the
// target, yet it goes through the same program and blending as real particles.
void ParticlePass::Prime() {
  const Vertex quad[4] = {{-0.1f, -0.1f, 0.5f, -1, -1, 0.01f, 0.01f, 0.01f, 0},
                          {0.1f, -0.1f, 0.5f, 1, -1, 0.01f, 0.01f, 0.01f, 0},
                          {-0.1f, 0.1f, 0.5f, -1, 1, 0.01f, 0.01f, 0.01f, 0},
                          {0.1f, 0.1f, 0.5f, 1, 1, 0.01f, 0.01f, 0.01f, 0}};
  Submit(nullptr, quad, 1);
}

int ParticlePass::Draw(const WorldView& view, std::span<ParticleSystem* const> systems) {
  vertices_.clear();
  for (const ParticleSystem* system : systems) {
    if (system->Enabled() && RenderRegistry::Drawn(*system)) Build(*system, view, vertices_);
  }
  // Systems may be enabled and still add nothing, when their particles have shrunk or faded away;
  // no GL state is touched then.
  if (vertices_.empty()) return 0;
  // `Build` adds vertices in fours only, so the division is exact.
  Submit(&view, vertices_.data(), vertices_.size() / 4);
  return 1;
}

}  // namespace platform
