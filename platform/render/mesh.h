#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// A visible part built from a primitive, drawn at its object's transform.
/// Shapes: "box", "cylinder" (along local y), "sphere", "capsule" (along
/// local y), "wedge" (a box sloped on +z), "tube" (a hollow cylinder).
class Mesh final : public Component {
 public:
  static constexpr const char* kKind = "Mesh";
  static void describe(Describe<Mesh>& d);

  std::string shape = "box";
  glm::vec3 size{1.0f};          ///< extent along local x, y, z, in units
  glm::vec4 color{0.6f, 0.6f, 0.6f, 1.0f};
  float metal = 0.0f;            ///< 0 dielectric .. 1 metal
  float rough = 0.6f;            ///< 0 mirror .. 1 matte
  float emissive = 0.0f;         ///< glow added on top of lighting (muzzle flashes)
  bool additive = false;         ///< drawn blended additively, without depth writes

  /// Why level data for this mesh cannot work, or "".
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
