#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace gunsim {

template <class T>
class Describe;

/// A box collider, aligned with its object's axes.
class BoxCollider final : public Collider {
 public:
  static constexpr const char* kKind = "BoxCollider";
  static void describe(Describe<BoxCollider>& d);

  glm::vec3 size{1.0f};  ///< full extent along local x, y, z, in local units

  [[nodiscard]] ColliderShape scaledShape(const glm::vec3& scale) const override;
  /// Why level data for this box cannot work, or "".
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
