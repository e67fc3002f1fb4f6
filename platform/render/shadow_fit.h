#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/draw_list.h"

namespace gunsim {

/// What the key light's shadow map covers this frame.
struct ShadowView {
  bool enabled = false;
  glm::mat4 lightViewProj{1.0f};  ///< world to the light's clip space
  float texelWorld = 0.0f;        ///< width of one shadow texel, in world units
  float depthRange = 1.0f;        ///< world units from the map's near plane to its far one
};

/// Meshes farther than this from the camera, in units, cast no shadow.
inline constexpr float kShadowReach = 8.0f;
/// Meshes larger than this radius (floors, walls) receive shadows but cast none,
/// so that the map's texels go to the guns and what flies from them.
inline constexpr float kCasterRadius = 3.0f;

/// Half the side of the map's square in its clip space, with a little more
/// than the square itself: the lookups move a few texels off the surface.
inline constexpr float kShadowSquare = 1.02f;

/// Whether `draw` casts a shadow when seen from `eye`.
[[nodiscard]] bool castsShadow(const MeshDraw& draw, glm::vec3 eye);

/// Whether any of `draw` can lie in the shadow map's square, seen along the
/// light: what lies wholly outside it is never shadowed, so its pixels need
/// not look the map up. Conservative; false when the shadow is off.
[[nodiscard]] bool receivesShadow(const MeshDraw& draw, const ShadowView& shadow);

/// Fits the shadow map of a light shining along -`toward` around the casters
/// among `lit`, snapped to whole texels of a `mapSize` map so that edges do
/// not crawl while parts move. Disabled when nothing casts.
[[nodiscard]] ShadowView fitShadow(const std::vector<MeshDraw>& lit, glm::vec3 eye,
                                   glm::vec3 toward, int mapSize);

}  // namespace gunsim
