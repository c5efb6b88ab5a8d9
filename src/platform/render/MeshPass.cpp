/*
 * Draws the frame's sorted batches in two layers that share one instance buffer. The opaque layer
 * uploads every instance and marks all programs as stale; the transparent layer reuses both, so it
 * depends on the opaque call even when there is nothing opaque to draw. For each batch the
 * material picks a feature set, the set picks a program, and only the uniforms that differ between
 * batches are then set again.
 */
#include "platform/render/MeshPass.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/BatchList.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/Sky.h"
#include "platform/render/WorldUniforms.h"
#include "platform/render/WorldView.h"

namespace platform {
namespace {

/// The feature set a program is built for: a shadow or a gloss needs the light.
unsigned Normalised(unsigned features) {
  using S = ShaderSources;
  // Without this, combinations that differ only in shadow or gloss on an unlit surface would each
  // need a program of their own.
  if ((features & S::kLit) == 0) features &= ~static_cast<unsigned>(S::kShadowed | S::kGlossy);
  return features;
}

}  // namespace

std::unique_ptr<MeshPass> MeshPass::Create(std::string& error) {
  std::unique_ptr<MeshPass> pass(new MeshPass());
  for (unsigned features = 0; features < ShaderSources::kWorldFeatureSets; ++features) {
    // Slots of sets that normalise to another set stay null. `FeaturesOf` returns normalised sets
    // only, so `Draw` never picks such a slot.
    if (Normalised(features) != features) continue;
    const ShaderSources::Program source = ShaderSources::World(features);
    pass->programs_[features] = GlProgram::Build(fmt::format("world ({})", features), source.vertex.c_str(),
                                                 source.fragment.c_str(), error);
    // The half-made pass is destroyed here with its buffer and sampler still 0, names that the GL
    // delete calls ignore.
    if (!pass->programs_[features]) return nullptr;
  }
  glGenBuffers(1, &pass->instanceBuffer_);
  glGenSamplers(1, &pass->sampler_);
  // While bound to a texture unit, a sampler object overrides the filter and wrap settings stored
  // in the texture itself.
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(pass->sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return pass;
}

MeshPass::~MeshPass() {
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &instanceBuffer_);
}

unsigned MeshPass::FeaturesOf(const Material& material, bool shadowMap) {
  using S = ShaderSources;
  unsigned features = 0;
  // Light added to what is behind is a glow: drawn in its own colour.
  if (material.blend == Material::Blend::Additive) return 0;
  if (material.lighting > 0) features |= S::kLit;
  if (shadowMap) features |= S::kShadowed;
  if (material.edgeWidth > 0) features |= S::kEdged;
  if (material.specular > 0 || material.reflectivity > 0 || material.rim.a > 0) features |= S::kGlossy;
  // Drops what the light would have carried: with `lighting` 0, `specular` 0.5, `edgeWidth` 0.1
  // and a shadow map, the bits gathered are shadowed, edged and glossy, and only edged is left.
  return Normalised(features);
}

GlProgram& MeshPass::Use(unsigned features, const WorldView& view) {
  GlProgram& world = *programs_[features];
  world.Use();
  // Uniform values stay with their program when another is used, so one upload per frame is
  // enough. The program must already be current, as it is here, because `glUniform` calls write to
  // the current program.
  if (prepared_[features]) return world;
  prepared_[features] = true;
  SetWorldUniforms(world, view);
  glUniformMatrix4fv(world.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(world.Uniform("uToLight"), 1, glm::value_ptr(view.toLight));
  glUniform3fv(world.Uniform("uLightColor"), 1, glm::value_ptr(view.lightColor));
  glUniform3fv(world.Uniform("uSkyAmbient"), 1, glm::value_ptr(view.ambient));
  glUniform3fv(world.Uniform("uGroundAmbient"), 1, glm::value_ptr(view.groundAmbient));
  glUniformMatrix4fv(world.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(view.shadowMatrix));
  glUniform1f(world.Uniform("uShadowNormalOffset"), view.shadowNormalOffset);
  glUniform1f(world.Uniform("uShadowTexel"), 1.0f / ShadowPass::kSize);
  const Sky* sky = view.sky;
  const bool cloudFloor = sky != nullptr && sky->cloudDepth > 0 && sky->cloudTexture != nullptr;
  // Holds depth, fade and an on/off flag. The fade is kept at 0.01 or more when the floor is on
  // and is 1 when it is off, so it is never zero or negative.
  glUniform3f(world.Uniform("uCloudFloor"), cloudFloor ? sky->cloudDepth : 0.0f,
              cloudFloor ? glm::max(sky->cloudFade, 0.01f) : 1.0f, cloudFloor ? 1.0f : 0.0f);
  // Six tenths of the way from shade to light: a shade of 0.5 and a light of 1.0 give 0.8. Without
  // a sky it is black.
  const glm::vec3 cloudColor =
      sky != nullptr ? glm::mix(sky->cloudShade, sky->cloudLight, 0.6f) : glm::vec3(0);
  glUniform3fv(world.Uniform("uCloudColor"), 1, glm::value_ptr(cloudColor));
  // These unit numbers must match the ones `Draw` binds: the material's texture on unit 0, the
  // shadow map on unit 1.
  glUniform1i(world.Uniform("uTexture"), 0);
  glUniform1i(world.Uniform("uShadowMap"), 1);
  return world;
}

void MeshPass::Draw(const WorldView& view, const BatchList& batches, Layer layer, unsigned shadowMap,
                    GlResourceCache& cache, RenderStats& stats) {
  // Both steps serve the whole frame. Clearing `prepared_` makes each program take the new view on
  // its first use, and the upload covers the instances of both layers.
  if (layer == Layer::Opaque) {
    prepared_.fill(false);
    const auto instances = batches.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
                 GL_STREAM_DRAW);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  // Unit 0 has to be the active one from here on, since the loop binds each material's texture to
  // whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles wind counter-clockwise round their outward normal in the world's left-handed frame,
  // which shows clockwise on the screen.
  glFrontFace(GL_CW);
  const bool transparent = layer == Layer::Transparent;
  if (transparent) {
    glEnable(GL_BLEND);
    // Transparent surfaces are still tested against the opaque depth, but leave it unchanged so
    // that they do not hide one another.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  for (const BatchList::Batch& batch : batches.Batches()) {
    if (batch.transparent != transparent) continue;
    const Material& material = *batch.material;
    const bool additive = material.blend == Material::Blend::Additive;
    // Chosen again for each batch, because alpha-blended and additive materials can follow each
    // other within the transparent layer.
    if (additive || transparent) GlBlendAddedOrOver(additive);
    GlProgram& world = Use(FeaturesOf(material, view.shadowMapDrawn), view);
    const MeshRef& meshRef = *batch.mesh;
    const GlResourceCache::GpuMesh& mesh = cache.MeshFor(meshRef);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Moves the start of the instance data to this batch: with `first` 10 and `count` 5, the draw
    // below reads instances 10 to 14. The instance buffer is bound just before because attribute
    // pointers record the buffer bound at that moment.
    GlResourceCache::PointInstances(batch.first);
    glUniform4fv(world.Uniform("uColor"), 1, glm::value_ptr(material.color));
    glUniform4f(world.Uniform("uUvTransform"), material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    glUniform3fv(world.Uniform("uEmission"), 1, glm::value_ptr(material.emission));
    // A shininess below 1 is raised to 1, and `lighting` is held to [0, 1], so a negative value
    // counts as unlit here just as it does in `FeaturesOf`.
    glUniform4f(world.Uniform("uSurface"), material.specular, glm::max(material.shininess, 1.0f),
                material.reflectivity, glm::clamp(material.lighting, 0.0f, 1.0f));
    glUniform4f(world.Uniform("uFinish"), material.edgeWidth, material.edgeShade, material.fog,
                additive ? 1.0f : 0.0f);
    glUniform4fv(world.Uniform("uRim"), 1, glm::value_ptr(material.rim));
    glUniform1f(world.Uniform("uSideShade"), glm::clamp(material.sideShade, 0.0f, 1.0f));
    const Bounds& bounds = meshRef->LocalBounds();
    // Centre and half size are in the mesh's own space, so one pair serves all instances in the
    // batch.
    glUniform3fv(world.Uniform("uBoundsCentre"), 1, glm::value_ptr(bounds.Center()));
    glUniform3fv(world.Uniform("uBoundsHalf"), 1, glm::value_ptr(bounds.Extents()));
    glBindTexture(GL_TEXTURE_2D, cache.TextureFor(material.mainTexture, true));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += static_cast<int>(batch.count);
  }
  // Left bound, the sampler would go on overriding the settings of textures that later passes draw
  // from unit 0.
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

}  // namespace platform
