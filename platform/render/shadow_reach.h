#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_batch.h"
#include "platform/render/shadow_fit.h"

namespace gunsim {

/// A rectangle of a viewport, in pixels from its bottom left as GL counts them.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// The rectangles of a viewport of `size` pixels outside which no pixel of
/// the triangles `indices[first, first + count)` of `vertices`, seen from
/// `eye` through `viewProj`, can be darkened by the map of `shadow`: each
/// triangle facing the eye is cut to the part that lies in the map's square
/// seen along the light, beyond the map's near plane and in front of the
/// eye; that part's bounds on the screen are taken (a pixel wider all round)
/// and overlapping bounds are joined. Conservative; empty when the shadow is
/// off. A large floor or wall needs the lookup only where these fall.
void shadowRects(const std::vector<LitVertex>& vertices, const std::vector<std::uint32_t>& indices,
                 std::size_t first, std::size_t count, const ShadowView& shadow,
                 const glm::mat4& viewProj, glm::vec3 eye, glm::ivec2 size,
                 std::vector<PixelRect>& out);

}  // namespace gunsim
