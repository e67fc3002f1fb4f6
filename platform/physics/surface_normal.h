#pragma once

#include <glm/vec3.hpp>

namespace gunsim {

class Collider;

/// The outward unit normal of the collider's solid at `point` on its surface,
/// world axes: of the box face the point lies on, or from a sphere's centre.
[[nodiscard]] glm::vec3 surfaceNormal(const Collider& collider, const glm::vec3& point);

}  // namespace gunsim
