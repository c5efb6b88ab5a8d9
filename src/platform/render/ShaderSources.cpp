#include "platform/render/ShaderSources.h"

#include <initializer_list>
#include <string>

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

// The sky's gradient and sun, the same arithmetic as Sky::GradientAt and Sky::ColorAt. uSkyStops
// holds the sines of the middle and zenith elevations; uSun the cosines of the disc's radius and of
// its soft edge, the glow's falloff and its strength. The glow falls off as an inverse square (no
// exponential: this runs for every pixel of the sky).
constexpr const char* kSkyFunction = R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyMiddle;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBelow;
uniform vec2 uSkyStops;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uSun;
vec3 SkyGradient(vec3 direction) {
  float height = direction.y;
  vec3 color;
  if (height >= 0.0) {
    color = mix(mix(uSkyHorizon, uSkyMiddle, smoothstep(0.0, uSkyStops.x, height)), uSkyZenith,
                smoothstep(uSkyStops.x, uSkyStops.y, height));
  } else {
    color = mix(uSkyHorizon, uSkyBelow, smoothstep(0.0, 0.3, -height));
  }
  float toSun = dot(direction, uSunDirection);
  float glow = 1.0 / (1.0 + uSun.z * (1.0 - toSun));
  return color + uSunColor * (uSun.w * glow * glow);
}
vec3 SkyColor(vec3 direction) {
  float disc = smoothstep(uSun.y, uSun.x, dot(direction, uSunDirection));
  return min(SkyGradient(direction) + uSunColor * disc, vec3(1.0));
}
)";

// Distance fog, worked out per vertex: it changes slowly over a surface. With a sky, each vertex
// fades into the sky behind it; without one, into a flat colour.
constexpr const char* kFogFunction = R"(
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uHasSky;
vec4 FogAt(vec3 relative) {
  float distance = length(relative);
  float amount = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  vec3 color = uHasSky > 0.5 ? SkyGradient(relative / max(distance, 1e-4)) : uFogColor;
  return vec4(color, amount);
}
)";

// uShadowMatrix takes bent camera-relative positions to the shadow map's [0, 1]³; the point looked
// up is pushed out along the normal by about a texel, so a surface does not shadow itself.
constexpr const char* kWorldVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec4 uUvTransform;
uniform vec3 uBoundsCentre;
uniform vec3 uBoundsHalf;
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
layout(location = 10) in float aShade;
out vec3 vNormal;
out vec2 vUv;
out vec3 vRelative;
out float vShade;
out vec4 vFog;
#ifdef EDGED
out vec2 vEdge;
#endif
#ifdef SHADOWED
out vec3 vShadowCoord;
#endif
void main() {
  vec3 relative = Bend((mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)).xyz);
  vRelative = relative;
  vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vNormal = normal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vShade = aShade;
#ifdef EDGED
  // How far the vertex lies from its face's edges, in world units, along the face's two axes: on a
  // box-shaped mesh this is linear between its vertices, so the fragments get it exactly.
  vec3 local = (aPosition - uBoundsCentre) / max(uBoundsHalf, vec3(1e-6));
  vec3 scale = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
  vec3 toEdge = (1.0 - abs(local)) * uBoundsHalf * scale;
  vec3 across = abs(aNormal);
  vEdge = across.x > 0.5 ? toEdge.yz : (across.y > 0.5 ? toEdge.xz : toEdge.xy);
#endif
#ifdef SHADOWED
  vShadowCoord = (uShadowMatrix * vec4(relative + normal * uShadowNormalOffset, 1.0)).xyz;
#endif
  vFog = FogAt(relative);
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

// Each feature a material may ask for is compiled in or left out (LIT, SHADOWED, EDGED, GLOSSY):
// a software rasteriser runs both sides of every branch, so a feature switched off by a uniform
// would cost every fragment as much as one switched on.
constexpr const char* kWorldFragment = R"(
precision highp sampler2DShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uSurface;
uniform vec4 uFinish;
uniform vec4 uRim;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowTexel;
uniform vec3 uCloudFloor;
uniform vec3 uCloudColor;
uniform float uSideShade;
in vec3 vNormal;
in vec2 vUv;
in vec3 vRelative;
in float vShade;
in vec4 vFog;
#ifdef EDGED
in vec2 vEdge;
#endif
#ifdef SHADOWED
in vec3 vShadowCoord;
#endif
out vec4 fragColor;

float Sunlight() {
#ifdef SHADOWED
  // Four filtered looks at the shadow map round the point (each itself a 2 x 2 comparison), fading
  // to full light toward the map's edges so its border never shows.
  vec3 p = vShadowCoord;
  vec2 inside = min(p.xy, 1.0 - p.xy);
  float fade = smoothstep(0.0, 0.06, min(inside.x, inside.y)) * step(p.z, 1.0);
  float t = uShadowTexel * 0.5;
  float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
              texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
  return mix(1.0, lit * 0.25, fade);
#else
  return 1.0;
#endif
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  vec4 albedo = uColor * texel;
  vec3 color = albedo.rgb;
  float alpha = albedo.a;
#ifdef LIT
  vec3 n = normalize(vNormal);
  float sun = Sunlight();
  // Occlusion baked into a corner keeps out most of the sky's light and some of the sun's; faces
  // that do not look up are darker by the material's side shade, so a slab reads as a solid.
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * vShade;
  float direct = max(dot(n, uToLight), 0.0) * sun * (0.5 + 0.5 * vShade);
  color *= mix(vec3(1.0), ambient + uLightColor * direct, uSurface.w) * mix(uSideShade, 1.0, max(n.y, 0.0));
#endif
#ifdef EDGED
  // A dark line along the edges, and just inside it a lighter band where a bevel would catch the
  // light.
  float toEdge = min(vEdge.x, vEdge.y);
  float line = 1.0 - smoothstep(uFinish.x * 0.3, uFinish.x * 0.45, toEdge);
  float bevel = smoothstep(uFinish.x * 0.45, uFinish.x * 0.55, toEdge) *
                (1.0 - smoothstep(uFinish.x * 0.8, uFinish.x, toEdge));
  color = color * (1.0 - uFinish.y * line) + albedo.rgb * (bevel * uFinish.y * 0.6);
#endif
#ifdef GLOSSY
  vec3 toEye = normalize(-vRelative);
  float facing = max(dot(n, toEye), 0.0);
  float fresnel = pow(1.0 - facing, 5.0);
  color = mix(color, SkyColor(reflect(-toEye, n)), clamp(uSurface.z * (0.35 + 0.65 * fresnel), 0.0, 1.0));
  vec3 halfway = normalize(uToLight + toEye);
  color += uLightColor * (uSurface.x * pow(max(dot(n, halfway), 0.0), uSurface.y) * sun);
  float rim = pow(1.0 - facing, 2.5) * uRim.a;
  color += uRim.rgb * rim;
  alpha = clamp(alpha + rim, 0.0, 1.0);
#endif
  color += uEmission * texel.rgb;
  // Fog, and below the cloud floor a fade into the clouds.
  float fog = vFog.a * uFinish.z;
  float sunk = clamp((-vRelative.y - uCloudFloor.x) / uCloudFloor.y, 0.0, 1.0) * uCloudFloor.z;
  vec3 fogColor = mix(vFog.rgb, uCloudColor, sunk * (1.0 - fog));
  fog = max(fog, sunk);
  // Light that adds to what is behind fades out with distance instead of turning into fog.
  fragColor = uFinish.w > 0.5 ? vec4(color, alpha * (1.0 - fog)) : vec4(mix(color, fogColor, fog), alpha);
}
)";

constexpr const char* kShadowVertex = R"(
uniform mat4 uShadowViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
void main() {
  vec3 relative = Bend((mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)).xyz);
  gl_Position = uShadowViewProjection * vec4(relative, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(
void main() {}
)";

constexpr const char* kTrailVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aRelative;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
out vec4 vFog;
void main() {
  vec3 relative = Bend(aRelative);
  vColor = aColor;
  vFog = FogAt(relative);
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

constexpr const char* kTrailFragment = R"(
uniform float uAdditive;
in vec4 vColor;
in vec4 vFog;
out vec4 fragColor;
void main() {
  if (uAdditive > 0.5) {
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - vFog.a));
  } else {
    fragColor = vec4(mix(vColor.rgb, vFog.rgb, vFog.a), vColor.a);
  }
}
)";

// A particle's colour arrives premultiplied by its alpha, and its alpha is 0 where its light adds to
// what is behind: one blend (one, one minus source alpha) draws glows and blended dots together.
// Far particles fade out rather than turn into fog. The corner runs from -1 to 1 across the quad.
constexpr const char* kParticleVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aRelative;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 relative = Bend(aRelative);
  vCorner = aCorner;
  vColor = aColor * (1.0 - FogAt(relative).a);
  gl_Position = uViewProjection * vec4(relative, 1.0);
}
)";

// A soft disc with a brighter core; no texture to fetch.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  float soft = max(1.0 - r2, 0.0);
  float shape = soft * soft + 0.6 * smoothstep(0.2, 0.0, r2);
  fragColor = vColor * min(shape, 1.0);
}
)";

constexpr const char* kScreenTriangle = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The sky is drawn as a grid over the screen at the far plane. Each vertex works out the gradient
// and the glow along its view ray (they change slowly across the screen), and the view ray itself
// goes to the fragments: on the far plane it is linear across the screen, so it arrives exact, and
// each pixel adds the sun's sharp disc and, below the horizon, the cloud floor the ray meets (two
// scales of the cloud texture are baked into one, hazing into the sky with distance) with, through
// its gaps, a deeper floor (worked out at the vertices).
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform sampler2D uClouds;
uniform vec4 uDeepPlane;
uniform float uDeepFootprint;
uniform vec3 uDeepLight;
uniform vec3 uDeepShade;
layout(location = 0) in vec2 aNdc;
out vec3 vDirection;
out vec3 vGradient;
out vec3 vGlow;
out vec3 vDeep;
void main() {
  vec4 far = uInverseViewProjection * vec4(aNdc, 1.0, 1.0);
  vDirection = far.xyz / far.w;
  vec3 direction = normalize(vDirection);
  vGradient = SkyGradient(direction);
  // The deeper cloud floor, far down and hazy, is worked out at the grid's vertices: a look-up for
  // every pixel cost a sixth of the frame. Each vertex reads the texture as blurred as the grid's
  // cells are wide on that floor (uDeepFootprint: texels across a cell straight down), so the
  // floor neither shimmers between vertices nor loses its shapes as it slides by.
  float down = max(-direction.y, 0.02);
  vec2 deepAt = direction.zx * (uDeepPlane.x / down * uDeepPlane.y) + uDeepPlane.zw;
  float lod = log2(max(uDeepFootprint / (down * down), 1.0));
  vDeep = mix(uDeepShade, uDeepLight, smoothstep(0.2, 0.8, textureLod(uClouds, deepAt, lod).r));
  // The sun's glow on the clouds, as on the sky: seen from the same side of the sky, a sea of
  // clouds lights up toward the sun.
  float glow = 1.0 / (1.0 + uSun.z * (1.0 - dot(normalize(vec3(direction.x, -direction.y, direction.z)), uSunDirection)));
  vGlow = uSunColor * (uSun.w * glow * glow);
  gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
uniform sampler2D uClouds;
uniform vec4 uCloudPlane;
uniform vec3 uCloudLight;
uniform vec3 uCloudShade;
uniform float uCloudHaze;
uniform vec4 uDeepPlane;
uniform vec2 uCloudGaps;
in vec3 vDirection;
in vec3 vGradient;
in vec3 vGlow;
in vec3 vDeep;
out vec4 fragColor;
void main() {
  vec3 direction = normalize(vDirection);
  float disc = smoothstep(uSun.y, uSun.x, dot(direction, uSunDirection));
  vec3 color = min(vGradient + uSunColor * disc, vec3(1.0));
  // The cloud floor is worked out for every pixel and kept only below the horizon (a branch would
  // cost as much on a software rasteriser).
  float below = step(direction.y, -1e-4) * min(uCloudPlane.x, 1.0);
  float distance = uCloudPlane.x / max(-direction.y, 1e-4);
  vec2 at = direction.xz * (distance * uCloudPlane.y) + uCloudPlane.zw;
  float upper = texture(uClouds, at).r;
  vec3 clouds = mix(uCloudShade, uCloudLight, smoothstep(0.25, 0.75, upper));
  // Through the gaps of that floor, a second one further down: it slides by slower, so the two
  // layers part as the camera travels.
  clouds = mix(clouds, vDeep, (1.0 - smoothstep(uCloudGaps.x, uCloudGaps.y, upper)) * step(1e-3, uDeepPlane.x));
  clouds += vGlow * (0.4 + 0.6 * smoothstep(0.3, 0.9, upper));
  float near = 1.0 - clamp(distance / uCloudHaze, 0.0, 1.0);
  fragColor = vec4(mix(color, clouds, below * near * (2.0 - near)), 1.0);
}
)";

constexpr const char* kTintFragment = R"(
uniform vec4 uTint;
in vec2 vNdc;
out vec4 fragColor;
void main() { fragColor = uTint; }
)";

std::string Source(std::initializer_list<const char*> parts, const std::string& defines = {}) {
  std::string source = "#version 300 es\n" + defines + "precision highp float;\n";
  for (const char* part : parts) source += part;
  return source;
}

}  // namespace

ShaderSources::Program ShaderSources::World(unsigned features) {
  std::string defines;
  if ((features & kLit) != 0) defines += "#define LIT\n";
  if ((features & kShadowed) != 0) defines += "#define SHADOWED\n";
  if ((features & kEdged) != 0) defines += "#define EDGED\n";
  // A highlight and a mirror need the light's direction and the normal, which only LIT works out.
  if ((features & kGlossy) != 0 && (features & kLit) != 0) defines += "#define GLOSSY\n";
  return {Source({kBendFunction, kSkyFunction, kFogFunction, kWorldVertex}, defines),
          Source({kSkyFunction, kWorldFragment}, defines)};
}

ShaderSources::Program ShaderSources::ShadowDepth() {
  return {Source({kBendFunction, kShadowVertex}), Source({kShadowFragment})};
}

ShaderSources::Program ShaderSources::Trail() {
  return {Source({kBendFunction, kSkyFunction, kFogFunction, kTrailVertex}), Source({kTrailFragment})};
}

ShaderSources::Program ShaderSources::Particle() {
  return {Source({kBendFunction, kSkyFunction, kFogFunction, kParticleVertex}), Source({kParticleFragment})};
}

ShaderSources::Program ShaderSources::Sky() {
  return {Source({kSkyFunction, kSkyVertex}), Source({kSkyFunction, kSkyFragment})};
}

ShaderSources::Program ShaderSources::Tint() { return {Source({kScreenTriangle}), Source({kTintFragment})}; }

}  // namespace platform
