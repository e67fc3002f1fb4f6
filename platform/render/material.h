#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace gunsim {

/// A surface that reads at a glance: what a Mesh's `material` names.
struct Material {
  std::string_view name;
  glm::vec3 color{0.6f};  ///< base colour, 0..1 as in level data
  float metal = 0.0f;     ///< 0 dielectric .. 1 metal
  float rough = 0.6f;     ///< 0 mirror .. 1 matte
};

/// The material of that name ("blued", "steel", "walnut", "polymer", "brass",
/// ...), or null.
[[nodiscard]] const Material* materialNamed(std::string_view name);

/// Every material's name, comma-separated, for error messages.
[[nodiscard]] std::string materialNames();

}  // namespace gunsim
