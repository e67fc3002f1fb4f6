#include "platform/physics/collider_slot.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace gunsim {
namespace {

// Even a flat collider keeps a thin skin, so rays and contacts still find it.
constexpr float kThinnest = 1e-4f;
// Bullet rounds box corners by their margin; small boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;

// A scale read back from a turning object's matrix wobbles in its last bits;
// a solid that close to the one built is the same solid.
bool sameSolid(const ColliderShape& a, const ColliderShape& b) {
  constexpr float kSame = 1e-5f;
  const auto close = [](float x, float y) {
    return std::abs(x - y) <= kSame * std::max(std::abs(x), std::abs(y));
  };
  return a.kind == b.kind && close(a.radius, b.radius) && close(a.halfExtents.x, b.halfExtents.x) &&
         close(a.halfExtents.y, b.halfExtents.y) && close(a.halfExtents.z, b.halfExtents.z);
}

}  // namespace

ColliderSlot::ColliderSlot(Collider& owner, std::uint64_t joined)
    : collider(&owner), order(joined) {
  object.setUserPointer(this);
}

bool ColliderSlot::reshape(const ColliderShape& wanted) {
  if (shape != nullptr && sameSolid(wanted, made)) return false;
  made = wanted;
  if (wanted.kind == ColliderShape::Kind::box) {
    const glm::vec3 half = glm::max(wanted.halfExtents, glm::vec3(kThinnest));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    shape = std::move(box);
  } else {
    shape = std::make_unique<btSphereShape>(std::max(wanted.radius, kThinnest));
  }
  object.setCollisionShape(shape.get());
  return true;
}

}  // namespace gunsim
