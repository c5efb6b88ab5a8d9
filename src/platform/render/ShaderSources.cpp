/*
 * Assembles complete vertex and fragment shaders from string pieces. `Source` puts the common
 * header first and then the pieces in order; a shared function has to come before the body that
 * calls it, as GLSL wants functions declared before use. The world and trail programs bend
 * positions in the vertex stage and pass them on as `vRelative`, from which the fragment stage
 * works out the fog. The sky uses neither.
 */
#include "platform/render/ShaderSources.h"

#include <initializer_list>

namespace platform {
namespace {

// The bend is applied to camera-relative positions, the same arithmetic as WorldBend::Apply.
constexpr const char* kBendFunction = R"(
uniform vec2 uBend;
vec3 Bend(vec3 relative) {
  relative.xy -= uBend * (relative.z * relative.z);
  return relative;
}
)";

// The camera sits at the origin of these positions, so their length is the distance to it. With a
// range of 50 to 150, a point 75 away gets (75 - 50) / 100 = 0.25 of the fog colour. The `max`
// avoids a division by zero when both ends are equal.
constexpr const char* kFogFunction = R"(
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Fog(vec3 color, vec3 relative) {
  float amount = clamp((length(relative) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  return mix(color, uFogColor, amount);
}
)";

// Locations 3 to 6 are the columns of the model matrix and 7 to 9 those of the normal matrix, so
// the mesh's attribute set-up must use the same numbers. In `uUvTransform`, `xy` scales and `zw`
// shifts: a coordinate of 0.5 with scale 2 and shift 0.25 becomes 1.25.
constexpr const char* kWorldVertex = R"(
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
out vec3 vNormal;
out vec2 vUv;
out vec3 vRelative;
void main() {
  vec3 relative = Bend((mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)).xyz);
  vRelative = relative;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

// Interpolation shortens normals, hence the `normalize`; `uToLight` is used as it comes and must
// have unit length. Faces turned away from the light get the ambient part alone. Alpha passes
// through unlit and unfogged.
constexpr const char* kWorldFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec2 vUv;
in vec3 vRelative;
out vec4 fragColor;
void main() {
  vec4 albedo = uColor * texture(uTexture, vUv);
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(Fog(lit, vRelative), albedo.a);
}
)";

// Positions arrive already relative to the camera, so there is no model matrix, but they must not
// be bent beforehand.
constexpr const char* kTrailVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aRelative;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
out vec3 vRelative;
void main() {
  vec3 relative = Bend(aRelative);
  vRelative = relative;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

constexpr const char* kTrailFragment = R"(
in vec4 vColor;
in vec3 vRelative;
out vec4 fragColor;
void main() { fragColor = vec4(Fog(vColor.rgb, vRelative), vColor.a); }
)";

// Vertices 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), which become (-1, -1), (3, -1)
// and (-1, 3): one triangle that holds the whole screen square.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The unprojected far point is itself the view direction, as the eye is the origin. A level ray
// reads the texture at v 0.5, straight up at 0 and straight down at 1. The clamp keeps rounding
// from pushing `asin` out of its domain.
constexpr const char* kSkyFragment = R"(
uniform mat4 uInverseViewProjection;
uniform sampler2D uSky;
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w);
  float elevation = asin(clamp(direction.y, -1.0, 1.0));
  fragColor = vec4(texture(uSky, vec2(0.5, 0.5 - elevation / 3.14159265)).rgb, 1.0);
}
)";

std::string Source(std::initializer_list<const char*> parts) {
  // `#version` has to open the source, so no piece may carry its own. Fragment shaders in GLSL ES
  // have no default float precision, hence the second line.
  std::string source = "#version 300 es\nprecision highp float;\n";
  for (const char* part : parts) source += part;
  return source;
}

}  // namespace

ShaderSources::Program ShaderSources::World() {
  return {Source({kBendFunction, kWorldVertex}), Source({kFogFunction, kWorldFragment})};
}

ShaderSources::Program ShaderSources::Trail() {
  return {Source({kBendFunction, kTrailVertex}), Source({kFogFunction, kTrailFragment})};
}

ShaderSources::Program ShaderSources::Sky() { return {Source({kSkyVertex}), Source({kSkyFragment})}; }

}  // namespace platform
