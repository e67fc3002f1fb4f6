#pragma once

#include <string>

#include "platform/physics/collider.h"

namespace gunsim {

template <class T>
class Describe;

/// A sphere collider. Under uneven scale it takes the largest of the three.
class SphereCollider final : public Collider {
 public:
  static constexpr const char* kKind = "SphereCollider";
  static void describe(Describe<SphereCollider>& d);

  float radius = 0.5f;  ///< in local units

  [[nodiscard]] ColliderShape scaledShape(const glm::vec3& scale) const override;
  /// Why level data for this sphere cannot work, or "".
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
