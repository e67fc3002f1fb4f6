#pragma once

#include <optional>
#include <span>

#include <btBulletDynamicsCommon.h>

namespace gunsim {

/// Where a body that a step took deep into a fixed box had come into it.
struct BoxLanding {
  const btCollisionObject* box;  ///< the fixed box it went into
  btVector3 origin;              ///< where the body's origin is put back to, world units
  btVector3 point;               ///< on the face it went in by, world units
  btVector3 normal;              ///< out of that face, unit
};

/// A body that went straight from `from` to where it stands now, turned as it
/// is now, and ended the step behind the face of one of the fixed `boxes`
/// (box shapes, their broadphase bounds up to date) by more than
/// `depth` (units), and by `depth` more than it began the step: the box it
/// reached first, and the origin along its path that leaves it `depth` deep,
/// or as deep as it began. A step that leaves a
/// small fast body far inside has Bullet push it out over several frames, and
/// that push spins it and throws it about; from `depth` inside Bullet's own
/// contacts hold it as they do a body at rest. None when it ends inside no
/// fixed box, or no deeper than that.
[[nodiscard]] std::optional<BoxLanding> landingInFixedBox(
    std::span<const btCollisionObject* const> boxes, const btRigidBody& body, const btVector3& from,
    float depth);

}  // namespace gunsim
