/*
 * Describes a box collider's fields to the level loader, refuses negative sizes and gives the
 * scaled shape.
 */
#include "platform/physics/box_collider.h"

#include <glm/common.hpp>

#include "platform/level/describe.h"

namespace gunsim {

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size)
      .field("touchOnly", &BoxCollider::touchOnly);
}

ColliderShape BoxCollider::scaledShape(const glm::vec3& scale) const {
  // Half extents stay positive under a mirroring scale: size 2 at scale -3 gives 3.
  return {ColliderShape::Kind::box, glm::abs(size * scale) * 0.5f, 0.0f};
}

std::string BoxCollider::check() const {
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) return "a box's size cannot be negative";
  return {};
}

}  // namespace gunsim
