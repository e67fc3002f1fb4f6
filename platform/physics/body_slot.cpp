#include "platform/physics/body_slot.h"

#include "platform/physics/collider_slot.h"

namespace gunsim {
namespace {

// A body with no colliders turns like a solid ball of radius 0.5.
constexpr float kBareInertiaPerMass = 0.4f * 0.5f * 0.5f;

}  // namespace

BodySlot::BodySlot(RigidBody& owner) : rigidBody(&owner) {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &compound, btVector3(1, 1, 1));
  body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(this);
  // Room for a few parts now, rather than when the body first joins.
  constexpr std::size_t kUsualParts = 4;
  parts.reserve(kUsualParts);
}

btVector3 BodySlot::inertia(float mass) const {
  if (parts.empty()) return btVector3(1, 1, 1) * (kBareInertiaPerMass * mass);
  float volume = 0.0f;
  for (const ColliderSlot* part : parts) volume += part->made.volume();
  btVector3 total(0, 0, 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const ColliderSlot& part = *parts[i];
    const float share =
        volume > 0.0f ? part.made.volume() / volume : 1.0f / static_cast<float>(parts.size());
    const float m = mass * share;
    btVector3 own;
    part.shape->calculateLocalInertia(m, own);
    // Parts away from the origin turn harder (parallel axes).
    const btVector3 o = compound.getChildTransform(static_cast<int>(i)).getOrigin();
    total += own + m * btVector3(o.y() * o.y() + o.z() * o.z(), o.x() * o.x() + o.z() * o.z(),
                                 o.x() * o.x() + o.y() * o.y());
  }
  return total;
}

}  // namespace gunsim
