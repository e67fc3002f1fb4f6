#include "platform/physics/box_landing.h"

#include <cmath>

namespace gunsim {
namespace {

// The body as it ends the step: its one solid, or else the box that bounds
// its parts in its own axes (that box's centre and half sizes).
struct MovingBox {
  btVector3 from;  // centre at the start of the step
  btVector3 to;    // centre at its end
  btMatrix3x3 turn;
  btVector3 half;
  const btConvexShape* solid;  // null for a body of several parts

  // How far it reaches from its centre along the world direction `axis`: a
  // ball as far whichever way it is turned, a box by its corner.
  [[nodiscard]] float reach(const btVector3& axis) const {
    const btVector3 own = axis * turn;  // into the body's own axes
    if (solid != nullptr) return own.dot(solid->localGetSupportingVertex(own));
    return own.absolute().dot(half);
  }
};

// How far the moving box went into the fixed box (`pose`, half sizes
// `fixedHalf`) across the face it came in by, or, already in at the start, the
// face it is least deep behind: the fraction of its path at which it stands
// `depth` past that face, or as deep as it started if deeper, with the face's
// point and normal in world axes. Tested against the fixed box grown by how
// far the moving one reaches along each of its axes, which is exact across a
// face: a casing meets a floor as its lowest corner does.
struct Entry {
  float fraction;
  btVector3 point;
  btVector3 normal;
};

std::optional<Entry> entryInto(const btTransform& pose, const btVector3& fixedHalf,
                               const MovingBox& moving, float depth) {
  const btMatrix3x3& axes = pose.getBasis();
  const btVector3 start = pose.invXform(moving.from);
  const btVector3 end = pose.invXform(moving.to);
  btVector3 grown;
  btVector3 within;  // how deep the start lies inside each slab; negative: outside it
  int face = -1;
  float enter = 0.0f;
  int shallowest = -1;
  for (int axis = 0; axis < 3; ++axis) {
    grown[axis] = fixedHalf[axis] + moving.reach(axes.getColumn(axis));
    if (std::abs(end[axis]) >= grown[axis]) return std::nullopt;
    within[axis] = grown[axis] - std::abs(start[axis]);
    if (within[axis] < 0.0f) {
      // It came in across this slab's face; the last face crossed is the one it came in by.
      const float at = -within[axis] / std::abs(end[axis] - start[axis]);
      if (face < 0 || at > enter) {
        face = axis;
        enter = at;
      }
    } else if (shallowest < 0 || within[axis] < within[shallowest]) {
      shallowest = axis;
    }
  }
  if (face < 0) face = shallowest;
  const float sign = start[face] >= 0.0f ? 1.0f : -1.0f;
  // Depth behind the face along the path: `began` at the start, growing by `gained` over it.
  const float began = within[face];
  const float gained = sign * (start[face] - end[face]);
  // Already that deep, it is put back only where the step took it deeper still by `depth`.
  const float allowed = std::fmax(depth, began);
  if (began + gained <= std::fmax(depth, began + depth)) return std::nullopt;
  const float fraction = (allowed - began) / gained;
  btVector3 point = start.lerp(end, fraction);
  for (int axis = 0; axis < 3; ++axis) {
    point[axis] = std::fmax(-fixedHalf[axis], std::fmin(fixedHalf[axis], point[axis]));
  }
  point[face] = sign * fixedHalf[face];
  return Entry{fraction, pose(point), axes.getColumn(face) * sign};
}

}  // namespace

std::optional<BoxLanding> landingInFixedBox(std::span<const btCollisionObject* const> boxes,
                                            const btRigidBody& body, const btVector3& from,
                                            float depth) {
  const btTransform& pose = body.getWorldTransform();
  const btVector3 step = pose.getOrigin() - from;
  // Clear of a box at the start, a shorter step cannot end deep inside it.
  if (step.length2() <= depth * depth) return std::nullopt;
  const btCollisionShape& shape = *body.getCollisionShape();
  btVector3 low;
  btVector3 high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 offset = pose.getBasis() * ((low + high) * 0.5f);
  const MovingBox moving{from + offset, pose.getOrigin() + offset, pose.getBasis(),
                         (high - low) * 0.5f,
                         shape.isConvex() ? static_cast<const btConvexShape*>(&shape) : nullptr};
  shape.getAabb(pose, low, high);
  btVector3 sweptLow = low - step;
  btVector3 sweptHigh = high - step;
  sweptLow.setMin(low);
  sweptHigh.setMax(high);
  // The fixed boxes are few and never move by themselves: their bounds, looked
  // at one by one, cost less than a walk of the broadphase's trees.
  const btCollisionObject* first = nullptr;
  Entry nearest{};
  for (const btCollisionObject* box : boxes) {
    const btBroadphaseProxy& proxy = *box->getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(sweptLow, sweptHigh, proxy.m_aabbMin, proxy.m_aabbMax)) continue;
    const auto& solid = static_cast<const btBoxShape&>(*box->getCollisionShape());
    const auto entry =
        entryInto(box->getWorldTransform(), solid.getHalfExtentsWithMargin(), moving, depth);
    if (entry && (first == nullptr || entry->fraction < nearest.fraction)) {
      first = box;
      nearest = *entry;
    }
  }
  if (first == nullptr) return std::nullopt;
  return BoxLanding{first, from.lerp(pose.getOrigin(), nearest.fraction), nearest.point,
                    nearest.normal};
}

}  // namespace gunsim
