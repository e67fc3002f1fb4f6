#include "platform/render/mesh.h"

#include <array>
#include <string_view>

#include "platform/level/describe.h"

namespace gunsim {

void Mesh::describe(Describe<Mesh>& d) {
  d.field("shape", &Mesh::shape)
      .field("size", &Mesh::size)
      .field("color", &Mesh::color)
      .field("metal", &Mesh::metal)
      .field("rough", &Mesh::rough)
      .field("emissive", &Mesh::emissive)
      .field("additive", &Mesh::additive);
}

std::string Mesh::check() const {
  constexpr std::array<std::string_view, 6> kShapes{"box",     "cylinder", "sphere",
                                                     "capsule", "wedge",    "tube"};
  for (auto s : kShapes) {
    if (s == shape) return {};
  }
  return "unknown shape '" + shape + "'";
}

}  // namespace gunsim
