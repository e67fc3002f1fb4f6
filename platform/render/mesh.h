#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// A visible part built from a primitive, drawn at its object's transform.
/// Shapes: "box", "cylinder" (along local y), "sphere", "capsule" (along
/// local y), "wedge" (a box sloped on +z), "tube" (a hollow cylinder),
/// "bevel" (a box with cut edges), "lathe" (a `profile` turned about local
/// y) and "extrude" (an outline `profile` in the y-z plane pushed through x).
/// A named `material` sets the colour, metal and rough when it enters the world.
class Mesh final : public Component {
 public:
  static constexpr const char* kKind = "Mesh";
  static void describe(Describe<Mesh>& d);

  std::string shape = "box";
  glm::vec3 size{1.0f};  ///< extent along local x, y, z, in units
  glm::vec4 color{0.6f, 0.6f, 0.6f, 1.0f};
  float metal = 0.0f;     ///< 0 dielectric .. 1 metal
  float rough = 0.6f;     ///< 0 mirror .. 1 matte
  float emissive = 0.0f;  ///< glow added on top of lighting (muzzle flashes)
  bool additive = false;  ///< drawn blended additively, without depth writes
  float bevel = 0.0f;     ///< "bevel": how far the cut edges reach in, in units (0: a fifth of the
                          ///< shortest side)
  /// "lathe": (radius 0..1 of the half-width, height 0..1) from one end to the
  /// other; "extrude": the outline's (z, y) corners, each 0..1 across the size.
  std::vector<glm::vec2> profile;
  std::string material;  ///< "" or a name from materialNamed: "blued", "walnut", ...

  void created() override;

  /// Why level data for this mesh cannot work, or "".
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
