/*
 * Ties a mesh's level data to its fields, reports values that cannot work and applies the named
 * material. describe maps data names to members, check returns the first problem it finds, and
 * created overwrites the surface fields from the material table.
 */
#include "platform/render/mesh.h"

#include "platform/level/describe.h"
#include "platform/render/material.h"
#include "platform/render/shape_geometry.h"

namespace gunsim {

void Mesh::describe(Describe<Mesh>& d) {
  d.field("shape", &Mesh::shape)
      .field("size", &Mesh::size)
      .field("color", &Mesh::color)
      .field("metal", &Mesh::metal)
      .field("rough", &Mesh::rough)
      .field("emissive", &Mesh::emissive)
      .field("additive", &Mesh::additive)
      .field("bevel", &Mesh::bevel)
      .field("profile", &Mesh::profile)
      .field("material", &Mesh::material);
}

void Mesh::created() {
  if (const Material* m = materialNamed(material)) {
    // Only red, green and blue come from the material; the mesh's own alpha stays.
    color = glm::vec4(m->color, color.a);
    metal = m->metal;
    rough = m->rough;
  }
}

std::string Mesh::check() const {
  const auto kind = shapeNamed(shape);
  if (!kind) return "unknown shape '" + shape + "'";
  if (const char* why = profileProblem(*kind, profile); *why != '\0') return why;
  // The negated test refuses NaN as well as negative values.
  if (!(bevel >= 0.0f)) return "bevel is 0 or more";
  if (!material.empty() && materialNamed(material) == nullptr) {
    return "unknown material '" + material + "' (" + materialNames() + ")";
  }
  return {};
}

}  // namespace gunsim
