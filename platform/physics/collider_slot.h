#pragma once

#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider_shape.h"

namespace gunsim {

class Collider;
struct BodySlot;

/// Bullet's side of one collider: its shape and collision object, and where
/// it stands in the physics world.
struct ColliderSlot {
  ColliderSlot(Collider& owner, std::uint64_t joined);

  /// Builds the shape anew when the solid changed; returns whether it did.
  bool reshape(const ColliderShape& wanted);

  Collider* collider;
  std::uint64_t order;  ///< when it joined: overlaps list colliders in this order
  ColliderShape made;   ///< what `shape` was built from
  std::unique_ptr<btConvexInternalShape> shape;
  btCollisionObject object;
  bool enabled = false;
  bool toLayOut = false;  ///< waits to find its owner and group at the next sync
  bool inWorld = false;
  int group = 0;             ///< filter group it was added with
  BodySlot* body = nullptr;  ///< the body it is a part of, if any
  /// The object's transform version when it was last placed; kUnplaced: to do.
  std::uint64_t placedVersion = kUnplaced;
  static constexpr std::uint64_t kUnplaced = ~std::uint64_t{0};
};

}  // namespace gunsim
