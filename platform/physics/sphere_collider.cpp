/*
 * Gives a sphere its level-data fields, its shape under scale and its data check, which lets a
 * radius of zero through.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/level/describe.h"

namespace gunsim {

void SphereCollider::describe(Describe<SphereCollider>& d) {
  d.field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius)
      .field("touchOnly", &SphereCollider::touchOnly);
}

ColliderShape SphereCollider::scaledShape(const glm::vec3& scale) const {
  // Absolute values make a mirrored axis count by its size: scale (1, -3, 2) with radius 0.5 gives
  // 1.5.
  const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return {ColliderShape::Kind::sphere, glm::vec3(0.0f), std::abs(radius) * largest};
}

std::string SphereCollider::check() const {
  if (radius < 0.0f) return "a sphere's radius cannot be negative";
  return {};
}

}  // namespace gunsim
