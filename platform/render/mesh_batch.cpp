/*
 * Merges a frame's lit meshes into one vertex list and one index list. build goes through the draw
 * list once for each group, so a group's triangles lie together and a single count describes them;
 * append moves a cached shape into world space and adds its triangles. Casters' indices are
 * gathered apart and put last, pointing at the same vertices.
 */
#include "platform/render/mesh_batch.h"

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/mesh.h"

namespace gunsim {

namespace {
// Dielectrics at least this rough are shaded without highlights.
constexpr float kMatteFrom = 0.75f;
}  // namespace

// Rubber (rough 0.9, metal 0) is matte; walnut (rough 0.45) and steel (metal 1) are shiny.
bool isMatte(const Mesh& mesh) {
  return mesh.rough >= kMatteFrom && mesh.metal <= 0.05f;
}

const ShapeGeometry& MeshBatch::geometry(const MeshDraw& draw) {
  const std::uint64_t key = draw.key;
  // A shape is built once for each key and kept across frames.
  if (auto found = shapes_.find(key); found != shapes_.end()) return found->second;
  return shapes_.emplace(key, makeShape(draw.shape, draw.form)).first->second;
}

void MeshBatch::build(const DrawList& list, glm::vec3 eye, const ShadowView& shadow) {
  vertices.clear();
  indices.clear();
  casters_.clear();
  enum class Group { shiny, matte, broad, openMatte };
  const auto groupOf = [&shadow](const MeshDraw& d) {
    if (!isMatte(*d.mesh)) return Group::shiny;
    if (!receivesShadow(d, shadow)) return Group::openMatte;
    return d.radius > kCasterRadius ? Group::broad : Group::matte;
  };
  for (const Group group : {Group::shiny, Group::matte, Group::broad, Group::openMatte}) {
    const std::size_t first = indices.size();
    for (const MeshDraw& d : list.lit) {
      if (groupOf(d) == group) append(d, castsShadow(d, eye));
    }
    const std::size_t count = indices.size() - first;
    (group == Group::shiny   ? shinyCount
     : group == Group::matte ? matteCount
     : group == Group::broad ? broadCount
                             : openMatteCount) = count;
  }
  casterCount = casters_.size();
  // With 30 shiny, 12 matte, 6 broad and 9 open indices, the casters start at 57.
  indices.insert(indices.end(), casters_.begin(), casters_.end());
}

void MeshBatch::append(const MeshDraw& d, bool caster) {
  const ShapeGeometry& g = geometry(d);
  const Mesh& m = *d.mesh;
  const auto first = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
  LitVertex v;
  // The 2.2 power turns display colour into linear light: 0.5 becomes about 0.22. Clamping first
  // keeps negatives out of pow.
  v.base = glm::pow(glm::clamp(glm::vec3(m.color), 0.0f, 1.0f), glm::vec3(2.2f));
  v.material = {glm::clamp(m.metal, 0.0f, 1.0f), m.rough, m.emissive};
  for (const ShapeVertex& s : g.vertices) {
    v.position = glm::vec3(d.model * glm::vec4(s.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * s.normal);
    v.occlusion = s.occlusion;
    vertices.push_back(v);
  }
  // A mirrored part turns its triangles over; they keep facing out.
  const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
  for (std::size_t i = 0; i < g.indices.size(); i += 3) {
    // Shape indices count from 0, so `first` shifts them to this mesh's vertices. When mirrored,
    // triangle 0 1 2 is stored as 0 2 1.
    const std::uint32_t a = first + g.indices[i];
    const std::uint32_t b = first + g.indices[mirrored ? i + 2 : i + 1];
    const std::uint32_t c = first + g.indices[mirrored ? i + 1 : i + 2];
    indices.insert(indices.end(), {a, b, c});
    if (caster) casters_.insert(casters_.end(), {a, b, c});
  }
}

}  // namespace gunsim
