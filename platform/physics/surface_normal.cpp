/*
 * Finds the outward normal from the point's offset to the collider's centre. For a box, the offset
 * is turned into the box's own axes, one face is picked there, and its normal is turned back.
 */
#include "platform/physics/surface_normal.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace gunsim {

glm::vec3 surfaceNormal(const Collider& collider, const glm::vec3& point) {
  const Object& o = collider.object();
  const glm::mat4 world = o.worldMatrix();
  const glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                        glm::length(glm::vec3(world[2])));
  const ColliderShape shape = collider.scaledShape(scale);
  const glm::vec3 out = point - collider.worldCentre();
  if (shape.kind == ColliderShape::Kind::sphere) {
    // A point exactly at the centre has no direction, so the caller gets a zero vector, not a unit
    // one.
    return glm::length(out) > 0.0f ? glm::normalize(out) : glm::vec3(0.0f);
  }
  // The face is the one the point lies on: the axis where it is furthest out
  // for the box's size along it.
  const glm::quat turn = o.rotation();
  const glm::vec3 local = glm::inverse(turn) * out;
  int face = 0;
  float furthest = -1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float half = shape.halfExtents[axis];
    // Half extents (2, 1, 1) and local (1.8, 0.95, 0) give 0.9 and 0.95, so y wins.
    const float reach = half > 0.0f ? std::abs(local[axis]) / half : 0.0f;
    if (reach > furthest) {
      furthest = reach;
      face = axis;
    }
  }
  glm::vec3 normal(0.0f);
  normal[face] = local[face] < 0.0f ? -1.0f : 1.0f;
  return turn * normal;
}

}  // namespace gunsim
