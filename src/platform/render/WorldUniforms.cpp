/*
 * Uploads the values that world programs share from a `WorldView`, turning the sky's angles into
 * sines and cosines on the way. With or without a sky the same uniforms are set, because a program
 * keeps its uniform values between calls and would otherwise go on showing an earlier sky.
 */
#include "platform/render/WorldUniforms.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Sky.h"
#include "platform/render/WorldView.h"

namespace platform {

void SetWorldUniforms(GlProgram& program, const WorldView& view) {
  glUniform2f(program.Uniform("uBend"), view.bend.k.x, view.bend.k.y);
  glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(view.fogColor));
  glUniform2f(program.Uniform("uFogRange"), view.fogRange.x, view.fogRange.y);
  glUniform1f(program.Uniform("uHasSky"), view.sky != nullptr ? 1.0f : 0.0f);
  if (view.sky == nullptr) {
    // Without a sky the gradient is the fog's colour all round, so a mirror shows that.
    for (const char* stop : {"uSkyZenith", "uSkyMiddle", "uSkyHorizon", "uSkyBelow"})
      glUniform3fv(program.Uniform(stop), 1, glm::value_ptr(view.fogColor));
    glUniform2f(program.Uniform("uSkyStops"), 0.5f, 1.0f);
    glUniform3f(program.Uniform("uSunDirection"), 0, 1, 0);
    glUniform3f(program.Uniform("uSunColor"), 0, 0, 0);
    glUniform4f(program.Uniform("uSun"), 1, 1, 1, 0);
    return;
  }
  const Sky& sky = *view.sky;
  glUniform3fv(program.Uniform("uSkyZenith"), 1, glm::value_ptr(sky.zenith));
  glUniform3fv(program.Uniform("uSkyMiddle"), 1, glm::value_ptr(sky.middle));
  glUniform3fv(program.Uniform("uSkyHorizon"), 1, glm::value_ptr(sky.horizon));
  glUniform3fv(program.Uniform("uSkyBelow"), 1, glm::value_ptr(sky.below));
  // The sine of an elevation is the height of a unit direction: 30 degrees gives 0.5. The lower
  // limits keep the stops above 0 and rising, so two elevations of 0 give 0.001 and 0.002.
  const float middleHeight = std::max(std::sin(glm::radians(sky.middleElevation)), 1e-3f);
  const float zenithHeight = std::max(std::sin(glm::radians(sky.zenithElevation)), middleHeight + 1e-3f);
  glUniform2f(program.Uniform("uSkyStops"), middleHeight, zenithHeight);
  const glm::vec3 sun = sky.SunDirection();
  glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(sun));
  glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(sky.sunColor));
  const float spread = 1 - std::cos(glm::radians(std::max(sky.glowSize, 0.01f)));
  // Cosines fall as angles grow, so the first value, the sun's edge, is the larger: a size of 10
  // degrees gives about 0.985, and 11.5 degrees gives 0.980. The third grows as the glow narrows;
  // a glow of 60 degrees has spread 0.5 and gives 6.
  glUniform4f(program.Uniform("uSun"), std::cos(glm::radians(sky.sunSize)),
              std::cos(glm::radians(sky.sunSize * 1.15f)), 3 / spread, sky.glowStrength);
}

}  // namespace platform
