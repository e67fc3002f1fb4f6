#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace gunsim {

namespace {
// Receivers may lie this far beyond the casters, away from the light.
constexpr float kReceiverDepth = 60.0f;
// The covered square grows in steps of this many units, so that it keeps its
// size (and its texels their place) while a part moves a little.
constexpr float kSizeStep = 0.25f;
}  // namespace

bool castsShadow(const MeshDraw& draw, glm::vec3 eye) {
  return draw.radius <= kCasterRadius &&
         glm::distance(draw.centre, eye) - draw.radius <= kShadowReach;
}

bool receivesShadow(const MeshDraw& draw, const ShadowView& shadow) {
  if (!shadow.enabled) return false;
  // The part's box in the map's clip space, where the square is -1..1 in x
  // and y; along the light it reaches as far as the map does, since the
  // depth a pixel looks up is clamped. Seen along the light the box is the
  // sum of its three half edges, so the square and it overlap unless one of
  // x, y or the normals of those edges separates them.
  const glm::mat4 m = shadow.lightViewProj * draw.model;
  const glm::vec2 c{m[3]};
  const glm::vec2 e[3] = {glm::vec2(m[0]) * 0.5f, glm::vec2(m[1]) * 0.5f, glm::vec2(m[2]) * 0.5f};
  const auto separates = [&](glm::vec2 axis) {
    const float reach = std::abs(glm::dot(e[0], axis)) + std::abs(glm::dot(e[1], axis)) +
                        std::abs(glm::dot(e[2], axis)) +
                        kShadowSquare * (std::abs(axis.x) + std::abs(axis.y));
    return std::abs(glm::dot(c, axis)) > reach;
  };
  if (separates({1.0f, 0.0f}) || separates({0.0f, 1.0f})) return false;
  for (const glm::vec2 edge : e) {
    if (glm::dot(edge, edge) > 1e-12f && separates({-edge.y, edge.x})) return false;
  }
  return true;
}

ShadowView fitShadow(const std::vector<MeshDraw>& lit, glm::vec3 eye, glm::vec3 toward,
                     int mapSize) {
  const glm::vec3 up = std::abs(toward.y) > 0.95f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -toward, up);
  constexpr float kInf = std::numeric_limits<float>::max();
  glm::vec3 lo{kInf}, hi{-kInf};
  for (const MeshDraw& d : lit) {
    if (!castsShadow(d, eye)) continue;
    const glm::vec3 c = glm::vec3(view * glm::vec4(d.centre, 1.0f));
    lo = glm::min(lo, c - d.radius);
    hi = glm::max(hi, c + d.radius);
  }
  ShadowView out;
  if (lo.x > hi.x) return out;

  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / kSizeStep) * kSizeStep;
  const float texel = size / static_cast<float>(mapSize);
  const glm::vec2 centre = glm::round(glm::vec2(lo + hi) * 0.5f / texel) * texel;
  const float half = size * 0.5f;
  // Looking down -z: the casters nearest the light have the largest z.
  const float nearPlane = -hi.z - 1.0f, farPlane = -lo.z + kReceiverDepth;
  const glm::mat4 proj = glm::ortho(centre.x - half, centre.x + half, centre.y - half,
                                    centre.y + half, nearPlane, farPlane);
  out.enabled = true;
  out.lightViewProj = proj * view;
  out.texelWorld = texel;
  out.depthRange = farPlane - nearPlane;
  return out;
}

}  // namespace gunsim
