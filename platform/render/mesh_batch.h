#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/shape_geometry.h"

namespace gunsim {

class Mesh;

/// One corner of a lit mesh in world space, with its material.
struct LitVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float occlusion = 1.0f;
  glm::vec3 base{0.0f};      ///< linear colour
  glm::vec3 material{0.0f};  ///< metal, rough, emissive
};

/// Whether a mesh is shaded without highlights: a rough dielectric.
[[nodiscard]] bool isMatte(const Mesh& mesh);

/// The lit meshes of a frame merged into one buffer in world space: shiny
/// parts first, then matte ones the shadow can reach, small ones and then
/// broad ones (floors and walls, larger than any caster, which need the map's
/// lookup only where their triangles meet its square), then matte ones it
/// cannot reach (which skip the lookup), each near to far as the draw list
/// has them, and the index ranges of those and of the shadow-casting
/// triangles. A software rasteriser pays for every draw: this makes a few a
/// frame instead of a few for every part. Its buffers keep their storage.
class MeshBatch {
 public:
  /// Rebuilds the batch from `list` seen from `eye` under `shadow`.
  void build(const DrawList& list, glm::vec3 eye, const ShadowView& shadow);

  std::vector<LitVertex> vertices;
  /// Shiny triangles, then matte ones in and out of the shadow's reach, then
  /// the casters' (which repeat some).
  std::vector<std::uint32_t> indices;
  std::size_t shinyCount = 0;
  std::size_t matteCount = 0;      ///< small matte parts, where the shadow may fall
  std::size_t broadCount = 0;      ///< broad matte parts, where the shadow may fall
  std::size_t openMatteCount = 0;  ///< matte parts out of the shadow's reach
  std::size_t casterCount = 0;

 private:
  const ShapeGeometry& geometry(const MeshDraw& draw);
  void append(const MeshDraw& draw, bool caster);

  std::unordered_map<std::uint64_t, ShapeGeometry> shapes_;
  std::vector<std::uint32_t> casters_;
};

}  // namespace gunsim
