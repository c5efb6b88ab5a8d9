/*
 * Draws a `UiBatch` with one program, one vertex layout and one sampler, all made once in
 * `Create`. `Paint` uploads the batch's vertices whole, then issues one call for each draw that
 * has vertices, and `Prime` sends a tiny batch down the same path. Each vertex carries the number
 * of the slot it samples, so quads with different textures can share a call. Which slots hold
 * coverage is fixed in the program at creation, so `Paint` must keep coverage textures in the low
 * slots and colour textures in the rest.
 */
#include "platform/render/UiBatchPainter.h"

#include <fmt/format.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/ui/UiBatch.h"

namespace platform {
namespace {

// The slot arrives as a float like the other attributes; adding 0.5 before the truncation rounds
// it to the nearest integer, so 2.9999 gives 3 rather than 2. `flat` hands it on without
// interpolation.
constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSlot = int(aSlot + 0.5);
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// GLSL ES 3.00 indexes sampler arrays only by constants, hence the switch. A coverage texture (a font
// atlas) is one red channel, read as white with that coverage as alpha.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform sampler2D uTexture4;
uniform sampler2D uTexture5;
uniform sampler2D uTexture6;
uniform sampler2D uTexture7;
uniform int uCoverageSlots;  // bit i: slot i holds a one-channel coverage texture (UiBatch's first four)
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
out vec4 fragColor;
void main() {
  vec4 texel;
  switch (vSlot) {
    case 0: texel = texture(uTexture0, vUv); break;
    case 1: texel = texture(uTexture1, vUv); break;
    case 2: texel = texture(uTexture2, vUv); break;
    case 3: texel = texture(uTexture3, vUv); break;
    case 4: texel = texture(uTexture4, vUv); break;
    case 5: texel = texture(uTexture5, vUv); break;
    case 6: texel = texture(uTexture6, vUv); break;
    default: texel = texture(uTexture7, vUv); break;
  }
  if (((uCoverageSlots >> vSlot) & 1) != 0) texel = vec4(1.0, 1.0, 1.0, texel.r);
  fragColor = texel * vColor;
}
)";

// A new slot count also needs a sampler uniform and a case in the switch above.
static_assert(UiBatch::kTextureSlots == 8, "the fragment shader samples eight textures");

}  // namespace

std::unique_ptr<UiBatchPainter> UiBatchPainter::Create(std::string& error) {
  std::unique_ptr<UiBatchPainter> painter(new UiBatchPainter());
  painter->program_ = GlProgram::Build("ui", kVertexShader, kFragmentShader, error);
  // The painter is destroyed here with its GL names still 0, which the delete calls ignore.
  if (!painter->program_) return nullptr;
  glGenVertexArrays(1, &painter->vertexArray_);
  glGenBuffers(1, &painter->vertexBuffer_);
  glBindVertexArray(painter->vertexArray_);
  // Bound before the attributes are described, because each attribute pointer records the buffer
  // bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, painter->vertexBuffer_);
  constexpr GLsizei kStride = sizeof(UiBatch::Vertex);
  auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiBatch::Vertex, x));
  attribute(1, 2, offsetof(UiBatch::Vertex, u));
  attribute(2, 4, offsetof(UiBatch::Vertex, r));
  attribute(3, 1, offsetof(UiBatch::Vertex, slot));
  glBindVertexArray(0);
  // Uniform values stay with the program, so the units and the mask are set once here and `Paint`
  // sets only the projection.
  painter->program_->Use();
  for (int i = 0; i < UiBatch::kTextureSlots; ++i) {
    glUniform1i(painter->program_->Uniform(fmt::format("uTexture{}", i).c_str()), i);
  }
  // One bit for each coverage slot, from bit 0 up: with four of them (1 << 4) - 1 = 15, so slots 0
  // to 3 are read as coverage.
  glUniform1i(painter->program_->Uniform("uCoverageSlots"), (1 << UiBatch::kCoverageSlots) - 1);
  // Every slot is sampled one way, whatever the texture's own wrap and filter, so that one compiled
  // form of the program serves every screen.
  glGenSamplers(1, &painter->sampler_);
  // A filter without mipmaps, so a texture that has only its base level still counts as complete.
  glSamplerParameteri(painter->sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(painter->sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(painter->sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(painter->sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return painter;
}

void UiBatchPainter::Prime(GlResourceCache& cache) {
  UiBatch batch;
  // One quad has no texture and the other has a coverage texture, so both kinds of slot are met.
  // An alpha of 0.01 hardly marks the frame, and the second quad's coverage of 0 makes it fully
  // clear.
  batch.Quad({0, 0, 2, 2}, nullptr, {1, 1, 1, 0.01f});
  batch.Quad({0, 0, 2, 2}, NoCoverage(), {1, 1, 1, 0.01f});
  Paint(batch, {64, 64}, cache);
}

// Made on the first call and shared by all painters from then on. Its single texel is 0, which the
// fragment shader turns into alpha 0.
const TextureRef& UiBatchPainter::NoCoverage() {
  static const TextureRef texture = Texture::CreateCoverage("NoCoverage", 1, 1, {0});
  return texture;
}

UiBatchPainter::~UiBatchPainter() {
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

int UiBatchPainter::Paint(const UiBatch& batch, glm::ivec2 screenSize, GlResourceCache& cache) {
  // An empty batch returns before any GL state is touched.
  if (batch.Draws().empty()) return 0;
  program_->Use();
  // Bottom is the height and top is 0, so y grows downwards: on a 64 by 64 screen pixel position
  // (0, 0) lands at clip (-1, 1) and (64, 64) at (1, -1).
  const glm::mat4 projection =
      glm::ortho(0.0f, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(program_->Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  // Depth testing and culling are still off on return, unlike blending, which is turned off again
  // at the end.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it builds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 · 0.5
  // = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto& vertices = batch.Vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiBatch::Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  int calls = 0;
  for (int i = 0; i < UiBatch::kTextureSlots; ++i) glBindSampler(static_cast<GLuint>(i), sampler_);
  for (const UiBatch::Draw& draw : batch.Draws()) {
    if (draw.count == 0) continue;
    for (int i = 0; i < UiBatch::kTextureSlots; ++i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      // Every sampler must name a complete texture of its slot's format: an unused slot gets a
      // stand-in (white for a colour slot, as a null texture is).
      if (draw.Uses(i)) {
        glBindTexture(GL_TEXTURE_2D, cache.TextureFor(draw.textures[static_cast<std::size_t>(i)]));
      } else {
        glBindTexture(GL_TEXTURE_2D, cache.TextureFor(i < UiBatch::kCoverageSlots ? NoCoverage() : nullptr));
      }
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
    ++calls;
  }
  // A bound sampler overrides the texture's own settings on its unit, so leaving these in place
  // would change how later passes sample.
  for (int i = 0; i < UiBatch::kTextureSlots; ++i) glBindSampler(static_cast<GLuint>(i), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace platform
