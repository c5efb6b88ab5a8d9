#include "platform/render/OverlayPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>

#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"

namespace platform {
namespace {

constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

constexpr int kRadialSegments = 64;

}  // namespace

std::unique_ptr<OverlayPainter> OverlayPainter::Create(std::string& error) {
  std::unique_ptr<OverlayPainter> painter(new OverlayPainter());
  painter->program_ = GlProgram::Build("overlay", kVertexShader, kFragmentShader, error);
  if (!painter->program_) return nullptr;
  glGenVertexArrays(1, &painter->vertexArray_);
  glGenBuffers(1, &painter->vertexBuffer_);
  glBindVertexArray(painter->vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, painter->vertexBuffer_);
  constexpr GLsizei kStride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  return painter;
}

OverlayPainter::~OverlayPainter() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void OverlayPainter::Add(unsigned texture, const std::vector<Vertex>& triangles) {
  if (triangles.empty()) return;
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
  vertices_.insert(vertices_.end(), triangles.begin(), triangles.end());
  runs_.back().count += triangles.size();
}

int OverlayPainter::Paint(const Overlay& overlay, glm::ivec2 screenSize, GlResourceCache& cache) {
  vertices_.clear();
  runs_.clear();
  std::vector<Vertex> triangles;
  auto quad = [&triangles](const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                           const glm::vec2& uvMax, const glm::vec4& c) {
    const Vertex a{min.x, min.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    const Vertex b{max.x, min.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    const Vertex d{min.x, max.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    const Vertex e{max.x, max.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    triangles.insert(triangles.end(), {a, b, e, a, e, d});
  };

  for (const Overlay::Command& command : overlay.Commands()) {
    triangles.clear();
    const Rect& r = command.rect;
    switch (command.kind) {
      case Overlay::Command::Kind::Rect:
        quad(r.Min(), r.Max(), {0, 0}, {1, 1}, command.color);
        Add(cache.TextureFor(nullptr), triangles);
        break;

      case Overlay::Command::Kind::Image: {
        const float fill = command.fillAmount;
        if (fill <= 0) break;
        if (command.fillMethod == FillMethod::Horizontal) {
          quad(r.Min(), {r.x + r.width * fill, r.y + r.height}, {0, 0}, {fill, 1}, command.color);
        } else if (command.fillMethod == FillMethod::Vertical) {
          quad({r.x, r.y + r.height * (1 - fill)}, r.Max(), {0, 1 - fill}, {1, 1}, command.color);
        } else {
          // Clockwise from the top: a fan from the centre to points on the rectangle's edge, with
          // the corners among them so the edges stay straight.
          const float full = 2 * std::numbers::pi_v<float>;
          const float end = full * fill;
          const glm::vec2 half = r.Size() / 2.0f;
          std::vector<float> angles;
          for (int i = 0; i <= kRadialSegments; ++i)
            angles.push_back(full * static_cast<float>(i) / kRadialSegments);
          const float corner = std::atan2(half.x, half.y);
          for (float a : {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                          full - corner}) {
            angles.push_back(a);
          }
          std::sort(angles.begin(), angles.end());
          angles.erase(std::remove_if(angles.begin(), angles.end(), [end](float a) { return a > end; }),
                       angles.end());
          angles.push_back(end);
          auto edgePoint = [&](float angle) {
            const glm::vec2 direction(std::sin(angle), -std::cos(angle));
            const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f;
            const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f;
            return r.Center() + direction * std::min(tx, ty);
          };
          const glm::vec4& c = command.color;
          auto vertex = [&](const glm::vec2& p) {
            const glm::vec2 uv = r.width > 0 && r.height > 0 ? (p - r.Min()) / r.Size() : glm::vec2(0.5f);
            return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
          };
          for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            if (angles[i + 1] <= angles[i]) continue;
            triangles.push_back(vertex(r.Center()));
            triangles.push_back(vertex(edgePoint(angles[i])));
            triangles.push_back(vertex(edgePoint(angles[i + 1])));
          }
        }
        Add(cache.TextureFor(command.texture), triangles);
        break;
      }

      case Overlay::Command::Kind::Label: {
        const std::shared_ptr<Font> font = Font::Default();
        if (!font || command.text.empty()) break;
        const Font::Layout layout =
            font->LayOut(command.text, command.style.ResolvedFontSize(), r, command.style.alignment);
        for (const Font::PlacedGlyph& glyph : layout.glyphs) {
          quad(glyph.quad.Min(), glyph.quad.Max(), glyph.uvMin, glyph.uvMax, command.color);
        }
        Add(cache.TextureFor(layout.atlas->texture), triangles);
        break;
      }
    }
  }
  if (runs_.empty()) return 0;

  program_->Use();
  const glm::mat4 projection =
      glm::ortho(0.0f, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(program_->Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(program_->Uniform("uTexture"), 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glBindVertexArray(0);
  return static_cast<int>(runs_.size());
}

}  // namespace platform
