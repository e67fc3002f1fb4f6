/*
 * Holds the GLSL sources for lit meshes, glowing shapes and a depth-only map. Shiny parts have
 * their own vertex and fragment shader, while one matte vertex shader feeds either of two fragment
 * shaders. Both lit vertex shaders read the same five attribute locations and the same uLights
 * order: key direction and colour, fill direction and colour, rim direction and colour, sky,
 * ground. The directions point toward the lights and are used without normalising, so they must
 * arrive at unit length. A fragment input without a matching vertex output, flat included, stops
 * the program from linking.
 */
#pragma once

// The shaders of the mesh pass, GLSL ES 3.00.

namespace gunsim::mesh_shaders {

// Every lit vertex comes in world space with its material (see MeshBatch).
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aOcclusion;
layout(location = 3) in vec3 aBase;      // linear base colour
layout(location = 4) in vec3 aMaterial;  // metal, rough, emissive
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uShadowInfo;  // texel size in the map, enabled, texel size in the world, bias
uniform vec3 uLights[8];
out vec3 vPosition;
out vec3 vNormal;
out float vOcclusion;
out vec3 vShadow;
out float vDistanceLight;
out vec3 vFill;     // the fill light, which has no highlight: the same at the corners
out vec3 vAmbient;  // the sky and the ground, before the shadow takes its share
// What the material gives, the same across a part: worked out at the corners
// rather than at every pixel.
flat out vec3 vDiffuse;   // over pi, as the key light wants it
flat out vec3 vF0;
flat out vec3 vRimLight;  // the rim light on the diffuse and f0
flat out vec3 vEmitted;
flat out vec4 vRough;     // rough, its square, the square of that, half the square
flat out vec3 vRoomEdge;  // how much more of the room an edge reflects than f0
flat out vec2 vSoftBox;   // where the soft box's reflection starts, and its strength
void main() {
  vec4 world = vec4(aPosition, 1.0);
  vPosition = aPosition;
  vNormal = aNormal;
  float metal = aMaterial.x;
  float rough = clamp(aMaterial.y, 0.05, 1.0);
  float a = rough * rough;
  vRough = vec4(rough, a, a * a, a * 0.5);
  vec3 diffuse = aBase * (1.0 - 0.85 * metal);
  vDiffuse = diffuse * 0.3183;
  vF0 = mix(vec3(0.04), aBase, metal);
  vRimLight = (diffuse + vF0) * uLights[5];
  vEmitted = aBase * aMaterial.z;
  vRoomEdge = max(vec3(1.0 - rough), vF0) - vF0;
  vSoftBox = vec2(0.82 - rough * 0.5, (1.0 - rough * 0.7) * 0.45);
  vOcclusion = aOcclusion;
  // Looking the shadow up a little off the surface keeps it from shadowing itself.
  vec4 s = uShadowMatrix * vec4(world.xyz + vNormal * uShadowInfo.z * 1.5, 1.0);
  vShadow = s.xyz / s.w * 0.5 + 0.5;
  gl_Position = uViewProj * world;
  vDistanceLight = 1.0 - 0.65 * clamp((gl_Position.w - 4.0) / 36.0, 0.0, 1.0);
  // Metals keep a little diffuse light, so that dark steel still shows its form.
  diffuse *= vDistanceLight;
  vFill = diffuse * uLights[3] * (max(dot(vNormal, uLights[2]), 0.0) * 0.3183);
  vAmbient = diffuse * mix(uLights[7], uLights[6], vNormal.y * 0.5 + 0.5) * aOcclusion;
}
)";

// Everything but emission fades with distance: vDistanceLight runs from 1 at w 4 to 0.35 at w 40,
// so it is 0.675 at w 22. vFill and vAmbient carry it already and are therefore added outside that
// product. Shadow takes all of the key light but only 45% of the room and ambient light. The
// highlight's cap of 4 acts below a roughness of about 0.53; at 0.5 the peak would be 5.1. The
// tone curve scales all channels by one factor, held to 1 / peak so that none passes 1: a peak of
// 1 becomes 0.80, then 0.90 after the root.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vPosition;
in vec3 vNormal;
in float vOcclusion;
in vec3 vShadow;
in float vDistanceLight;
in vec3 vFill;
in vec3 vAmbient;
flat in vec3 vDiffuse;
flat in vec3 vF0;
flat in vec3 vRimLight;
flat in vec3 vEmitted;
flat in vec4 vRough;
flat in vec3 vRoomEdge;
flat in vec2 vSoftBox;
uniform vec3 uEye;
uniform vec3 uLights[8];  // key, fill, rim (toward, colour), sky, ground
uniform vec4 uShadowInfo;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;

// Two filtered taps, each already a 2x2 comparison: a soft edge for little work.
float lightReaching(vec3 p) {
  if (uShadowInfo.y < 0.5 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
  float z = min(p.z, 1.0) - uShadowInfo.w;
  float d = uShadowInfo.x * 1.2;
  return 0.5 * (texture(uShadowMap, vec3(p.x - d, p.y - 0.5 * d, z)) +
                texture(uShadowMap, vec3(p.x + d, p.y + 0.5 * d, z)));
}

void main() {
  float rough = vRough.x;
  float a = vRough.y;
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(uEye - vPosition);
  vec3 f0 = vF0;
  float nv = max(dot(n, v), 1e-3);
  float lit = lightReaching(vShadow);

  // The key light: a GGX highlight over a Lambert base.
  vec3 l = uLights[0];
  float nl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float nh = max(dot(n, h), 0.0);
  float a2 = vRough.z;
  float dd = nh * nh * (a2 - 1.0) + 1.0;
  float k = vRough.w;
  // Capped: a flat face turned into the key light would otherwise take the
  // peak of the highlight across all of it at once and go white.
  float highlight = min(a2 / (3.14159 * dd * dd), 4.0) * 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
  float vh = 1.0 - max(dot(v, h), 0.0);
  float vh2 = vh * vh;
  vec3 fresnel = f0 + (1.0 - f0) * (vh2 * vh2 * vh);
  vec3 c = (vDiffuse + highlight * fresnel) * uLights[1] * (nl * lit);

  // The rim: light from behind along the outline, which sets a part off the dark.
  float edge = 1.0 - nv;
  c += vRimLight * (max(dot(n, uLights[4]), 0.0) * edge * edge * 0.5);

  // The room: sky and ground light, and a soft box overhead seen in reflections.
  vec3 r = reflect(-v, n);
  vec3 room = mix(uLights[7], uLights[6] * 1.6, clamp(r.y * 2.0 + 0.5, 0.0, 1.0));
  room += uLights[1] * (smoothstep(vSoftBox.x, 0.97, dot(r, l)) * vSoftBox.y);
  room = mix(room, (uLights[6] + uLights[7]) * 0.6, a);
  float e2 = edge * edge;
  vec3 roomFresnel = f0 + vRoomEdge * (e2 * e2 * edge);
  // Shadowed parts also see less of the room, which sets touching parts apart.
  float reach = 0.55 + 0.45 * lit;
  c = (room * roomFresnel * (vOcclusion * reach) + c) * vDistanceLight + vFill + vAmbient * reach +
      vEmitted;

  // Filmic tone curve on the brightest channel, the others kept in proportion,
  // so that a brightly lit part keeps its colour rather than washing out to
  // white; then to the display's gamma (2, close enough to 2.2).
  float peak = max(max(c.r, c.g), max(c.b, 1e-4));
  c *= clamp((2.51 * peak + 0.03) / (peak * (2.43 * peak + 0.59) + 0.14), 0.0, 1.0 / peak);
  outColor = vec4(sqrt(c), 1.0);
}
)";

// Unlike the lit shaders, this one places each shape with its own uModel, so aPosition is in the
// shape's space. Doubling it turns a mesh that spans -0.5..0.5 into the -1..1 range the glow
// fragment shader measures in. uLocalEye has to be given in that same doubled space, or the bright
// core drifts off the middle of the shape.
inline constexpr const char* kGlowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vLocal;
void main() {
  vLocal = aPosition * 2.0;
  gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Removing the part of vLocal that lies along the view ray leaves the ray's distance from the
// shape's centre. At distance 0 the edge term is 1, at 0.5 it is 0.75 and its cube 0.42, and from
// 1 outward it is 0, which also blanks the corners of a box. An emissive value below 1 counts as
// 1, so it can strengthen a glow but not weaken it; uColor.a does that. The alpha is already
// multiplied into the colour, so the 1.0 written out is not an opacity. The exponential keeps
// strong glows from passing 1.
inline constexpr const char* kGlowFragment = R"(#version 300 es
precision highp float;
in vec3 vLocal;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uLocalEye;  // the eye in the shape's own space, where it spans -1..1
out vec4 outColor;
void main() {
  // Brightest along the middle of the shape as the eye sees it, fading to
  // nothing at its outline however it is stretched, so that a flash reads as
  // light, not as a solid.
  vec3 v = normalize(uLocalEye - vLocal);
  vec3 across = vLocal - dot(vLocal, v) * v;
  float edge = clamp(1.0 - dot(across, across), 0.0, 1.0);
  float glow = edge * edge * edge * uColor.a * max(uEmissive, 1.0);
  vec3 c = pow(uColor.rgb, vec3(2.2)) * glow;
  outColor = vec4(pow(1.0 - exp(-c), vec3(1.0 / 2.2)), 1.0);
}
)";

// There is no model matrix, so positions must already be in world space, as the lit vertices are,
// and they use the same location 0. The matrix given here must equal the uShadowMatrix of the lit
// shaders; otherwise their lookups compare depths from two different projections.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";

// The body is empty because the rasteriser writes the depth by itself and no colour is wanted. The
// shader still has to exist, since an OpenGL ES program does not link without a fragment stage.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

/// Rough dielectrics (floors, walls, targets) have no highlight worth its
/// cost: their light, tone curve included, is worked out at the corners (a
/// flat face under the rig's distant lights gets the same at every pixel),
/// once in the key light and once in its shadow; a pixel only looks up the
/// shadow, one filtered tap, and blends between the two.
inline constexpr const char* kMatteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aOcclusion;
layout(location = 3) in vec3 aBase;
layout(location = 4) in vec3 aMaterial;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uShadowInfo;
uniform vec3 uLights[8];
out vec3 vLit;     // the finished colour where the key light reaches
out vec3 vShaded;  // and where its shadow falls
out vec3 vShadow;

vec3 display(vec3 c) {
  c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
  return sqrt(c);
}

void main() {
  vec4 world = vec4(aPosition, 1.0);
  vec3 n = aNormal;
  vec4 s = uShadowMatrix * vec4(world.xyz + n * uShadowInfo.z * 1.5, 1.0);
  vShadow = s.xyz / s.w * 0.5 + 0.5;
  gl_Position = uViewProj * world;
  float far = (1.0 - 0.65 * clamp((gl_Position.w - 4.0) / 36.0, 0.0, 1.0));
  vec3 ambient = mix(uLights[7], uLights[6], n.y * 0.5 + 0.5) * aOcclusion;
  vec3 key = aBase * (uLights[1] * (max(dot(n, uLights[0]), 0.0) * 0.3183) + ambient * 0.45) * far;
  vec3 rest = aBase * ((uLights[3] * (max(dot(n, uLights[2]), 0.0) * 0.3183) + ambient * 0.55) * far +
                       aMaterial.z);
  vLit = display(key + rest);
  vShaded = display(rest);
}
)";

// Points outside the map count as lit, and depths past its far end are compared as if at 1. The
// shadow sampler needs a depth texture with its compare mode switched on, or the result is
// undefined. Both colours arrive with the tone curve and gamma applied, so the mix is exact at 0
// and 1 and an approximation between them. The vertex shader puts 45% of the ambient light with
// the key light and 55% in vShaded, the same split as in the shiny shader, so both kinds of part
// darken alike in shadow.
inline constexpr const char* kMatteFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vLit;
in vec3 vShaded;
in vec3 vShadow;
uniform vec4 uShadowInfo;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
void main() {
  float lit = 1.0;
  if (uShadowInfo.y > 0.5 && vShadow.x > 0.0 && vShadow.y > 0.0 && vShadow.x < 1.0 && vShadow.y < 1.0) {
    lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0) - uShadowInfo.w));
  }
  outColor = vec4(mix(vShaded, vLit, lit), 1.0);
}
)";

/// Matte parts the shadow cannot reach: the key light's colour as it is.
inline constexpr const char* kOpenMatteFragment = R"(#version 300 es
precision mediump float;
in vec3 vLit;
out vec4 outColor;
void main() { outColor = vec4(vLit, 1.0); }
)";

}  // namespace gunsim::mesh_shaders
