/*
 * Holds the GLSL text of five vertex and fragment pairs: lit instanced meshes, a sky backdrop,
 * coloured world geometry, a screen overlay and a depth-only shadow pass. The two stages of a pair
 * meet through the names of their in and out variables, so a rename must be made on both sides.
 * Attribute locations and uniform names must match what the renderer binds. The fog macro is
 * spliced in after the version line, which GLSL requires to come first.
 */
#include "engine/render/Shaders.h"

namespace Engine::Shaders {

// Fog shared by the scene programs: uFogMode 0 off, 1 linear (start, end), 2 exponential (density).
#define SC_FOG_GLSL                                                                                                \
    "uniform int uFogMode;\n"                                                                                      \
    "uniform vec3 uFogColor;\n"                                                                                    \
    "uniform vec3 uFogParams;\n"                                                                                   \
    "float FogAmount(float d) {\n"                                                                                 \
    "  if (uFogMode == 1) return clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);\n" \
    "  if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * d);\n"                                                  \
    "  return 0.0;\n"                                                                                              \
    "}\n"

// Doubling x gives that matrix column a squared length of 4, so a normal x of 1 becomes 2 * 1/4 =
// 0.5, the inverse scale. Shear would break this shortcut. The floor keeps a zero scale from
// dividing by zero, and the fragment stage restores unit length.
const char* const MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
layout(location = 8) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmissive;
out vec3 vWorld;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  // Transforms are rotation times scale, for which M * S^-2 is the inverse transpose (no per-vertex inverse).
  mat3 r = mat3(m);
  vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
  vNormal = r * (aNormal / max(s2, vec3(1e-12)));
  vColor = iColor * aColor;
  vEmissive = iEmissive;
  gl_Position = uViewProj * w;
}
)";

// An emissive alpha of 0.5 or more skips lighting. The light direction points away from the sun
// and must be unit length, as it is not normalised here. A strength of 0.6 leaves 0.4 of the
// sunlight in full shadow, and points outside the shadow map count as lit. Emission is added
// before fog, so distance hides it too.
const char* const MeshFragment = "#version 330 core\n" SC_FOG_GLSL R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissive;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowStrength;
uniform float uShadowNormalOffset;
out vec4 oColor;
// 1 = fully lit by the sun, 0 = in its shadow; the comparison sampler's linear filter softens the edge.
float SunVisibility(vec3 world, vec3 n) {
  if (uShadowOn == 0) return 1.0;
  vec4 p = uLightViewProj * vec4(world + n * uShadowNormalOffset, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
  return texture(uShadowMap, q);
}
void main() {
  vec3 c = vColor.rgb;
  if (vEmissive.a < 0.5) {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    float hemi = 0.75 + 0.25 * n.y;
    float sun = ndl > 0.0 ? mix(1.0, SunVisibility(vWorld, n), uShadowStrength) : 0.0;
    c *= uAmbient * hemi + uLightColor * ndl * sun;
  }
  c += vEmissive.rgb;
  float f = FogAmount(length(vWorld - uCameraPos));
  oColor = vec4(mix(c, uFogColor, f), vColor.a);
}
)";

// Needs no vertex attributes: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the screen. Its depth is the far plane, so a strict less test against a depth cleared to
// 1 would reject it.
const char* const SkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes; their difference is the view ray. The square
// root makes the blend leave the horizon quickly: a ray height of 0.25 is already half sky colour.
// Rays below the horizon keep the horizon colour.
const char* const SkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform int uFlat;
out vec4 oColor;
void main() {
  if (uFlat == 1) { oColor = vec4(uSky, 1.0); return; }
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = clamp(dir.y, 0.0, 1.0);
  oColor = vec4(mix(uHorizon, uSky, sqrt(t)), 1.0);
}
)";

// Positions are already in world space, so there is no model matrix and they pass straight on for
// the fog distance.
const char* const ColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A third texture coordinate above 0.5 draws a soft disc: opaque up to radius 0.6, half at 0.8,
// gone at 1. Additive colours fade to black in fog, because adding the fog colour would brighten
// what lies behind.
const char* const ColorFragment = "#version 330 core\n" SC_FOG_GLSL R"(
in vec4 vColor;
in vec3 vUv;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform int uAdditive;
out vec4 oColor;
void main() {
  float a = vColor.a;
  if (vUv.z > 0.5) {
    float r = length(vUv.xy * 2.0 - 1.0);
    a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
  }
  if (a <= 0.002) discard;
  float f = FogAmount(length(vWorld - uCameraPos));
  vec3 c = uAdditive == 1 ? vColor.rgb * (1.0 - f) : mix(vColor.rgb, uFogColor, f);
  oColor = vec4(c, a);
}
)";

// Maps pixels with y down to clip space with y up: on a 1280 by 720 screen, (640, 0) lands at (0,
// 1), the top centre.
const char* const OverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode 0 ignores the texture, mode 1 uses its red channel as opacity under the vertex colour, and
// other modes multiply the two.
const char* const OverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 oColor;
void main() {
  if (uMode == 0) { oColor = vColor; return; }
  // Render textures keep GL's bottom-up rows; mode 3 flips them to the overlay's v-down convention.
  vec4 t = texture(uTexture, uMode == 3 ? vec2(vUv.x, 1.0 - vUv.y) : vUv);
  if (uMode == 1) oColor = vec4(vColor.rgb, vColor.a * t.r);
  else oColor = vColor * t;
}
)";

// Attribute locations match the mesh program's. The light matrix must be the one the mesh fragment
// stage looks up with, or shadows shift.
const char* const ShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Empty because depth is written without a colour output.
const char* const ShadowFragment = R"(#version 330 core
void main() {}
)";

#undef SC_FOG_GLSL

}  // namespace Engine::Shaders
