/*
 * Turns each enabled trail's points into a camera-facing triangle strip and draws the strips from
 * one shared vertex buffer. `Draw` has `Build` append every trail's vertices to one list, notes
 * each strip's range and blending, uploads the list once, then issues one draw call a strip.
 * Positions are relative to the eye, and `Draw` sets no depth test itself, so the one in force
 * applies.
 */
#include "platform/render/TrailRibbons.h"

#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/StepPoses.h"
#include "platform/core/Transform.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldUniforms.h"
#include "platform/render/WorldView.h"

namespace platform {

std::unique_ptr<TrailRibbons> TrailRibbons::Create(std::string& error) {
  std::unique_ptr<TrailRibbons> ribbons(new TrailRibbons());
  const ShaderSources::Program source = ShaderSources::Trail();
  ribbons->program_ = GlProgram::Build("trail", source.vertex.c_str(), source.fragment.c_str(), error);
  if (!ribbons->program_) return nullptr;
  glGenVertexArrays(1, &ribbons->vertexArray_);
  glGenBuffers(1, &ribbons->vertexBuffer_);
  glBindVertexArray(ribbons->vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbons->vertexBuffer_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment, so later uploads into the same
  // buffer need no new attribute setup.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  return ribbons;
}

TrailRibbons::~TrailRibbons() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// Both early returns come before anything is appended, so false means `vertices` is unchanged.
// Otherwise it gains two vertices a point, from tail to head.
bool TrailRibbons::Build(const TrailRenderer& trail, const glm::vec3& head, const glm::vec3& eye,
                         std::vector<Vertex>& vertices) {
  if (trail.PointCount() == 0) return false;
  std::vector<glm::vec3> points = trail.Positions();
  // The points were recorded at the transform's own position, which can lie beyond `head`, where
  // the object is drawn. Points on that far side are dropped, or the ribbon would overshoot and
  // double back: with head at x = 9.5, the transform at 10 and points 8, 9 and 10, the ribbon runs
  // 8, 9, 9.5.
  const glm::vec3 ahead = trail.GetTransform().Position() - head;
  if (glm::length(ahead) > 1e-6f) {
    while (!points.empty() && glm::dot(points.back() - head, ahead) > 0) points.pop_back();
  }
  // Skips the head when the newest point already sits on it, which would make a last segment of no
  // length.
  if (points.empty() || glm::distance(points.back(), head) > 1e-4f) points.push_back(head);
  if (points.size() < 2) return false;
  glm::vec3 side(1, 0, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 relative = points[i] - eye;
    // The last point has no next one and reuses the segment before it; the size check above
    // guarantees that there is one.
    const glm::vec3 along = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
    // Perpendicular to both the path and the line of sight, so the ribbon shows its full width to
    // the eye.
    const glm::vec3 across = glm::cross(along, relative);
    // A segment pointing straight at the eye gives no usable direction, so the previous point's
    // side is kept.
    if (glm::length(across) > 1e-6f) side = glm::normalize(across);
    // Runs by point index, not by distance or age: three points get 0, 0.5 and 1.
    const float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
    const glm::vec4 color = glm::mix(trail.endColor, trail.color, t);
    for (float s : {-0.5f, 0.5f}) {
      const glm::vec3 p = relative + side * (s * trail.width);
      vertices.push_back({p.x, p.y, p.z, color.r, color.g, color.b, color.a});
    }
  }
  return true;
}

void TrailRibbons::Prime() {
  const Vertex strip[4] = {{-0.1f, -0.1f, 0.5f, 1, 1, 1, 1},
                           {0.1f, -0.1f, 0.5f, 1, 1, 1, 1},
                           {-0.1f, 0.1f, 0.5f, 1, 1, 1, 1},
                           {0.1f, 0.1f, 0.5f, 1, 1, 1, 1}};
  program_->Use();
  // With the identity matrix the strip's corners are not moved by a camera, so they land inside
  // the clip volume.
  glUniformMatrix4fv(program_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1)));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STREAM_DRAW);
  // Draws once with each of the two blend modes that `Draw` can choose.
  for (const bool additive : {false, true}) {
    GlBlendAddedOrOver(additive);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

int TrailRibbons::Draw(const WorldView& view, const StepPoses& drawn,
                       std::span<TrailRenderer* const> trails) {
  vertices_.clear();
  strips_.clear();
  for (const TrailRenderer* trail : trails) {
    if (!trail->Enabled()) continue;
    // Strips are ranges in the shared list: after a first trail of 3 points, the next one starts
    // at vertex 6.
    const auto first = static_cast<int>(vertices_.size());
    if (Build(*trail, drawn.Position(trail->GetTransform()), view.eye, vertices_))
      strips_.push_back({first, static_cast<int>(vertices_.size()) - first, trail->additive});
  }
  if (strips_.empty()) return 0;

  program_->Use();
  glUniformMatrix4fv(program_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  SetWorldUniforms(*program_, view);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vertexArray_);
  // Binding the vertex array does not restore this binding, which the upload below writes through.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Strip& strip : strips_) {
    GlBlendAddedOrOver(strip.additive);
    glUniform1f(program_->Uniform("uAdditive"), strip.additive ? 1.0f : 0.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, strip.first, strip.count);
  }
  glBindVertexArray(0);
  return static_cast<int>(strips_.size());
}

}  // namespace platform
