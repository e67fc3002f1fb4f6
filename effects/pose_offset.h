#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/object.h"

namespace gunsim {

/// A turn and a shift laid over an object's local pose and taken back before
/// the next is laid on, so whatever else places the object keeps its say and
/// the object ends where it was once the offset is back to none.
class PoseOffset {
 public:
  /// Replaces the offset on `o`: `turn` in the object's own axes, `shift` in
  /// units along its own axes (as they stand without the offset).
  void moveTo(Object& o, const glm::quat& turn, const glm::vec3& shift) {
    const glm::quat base = o.localRotation() * glm::conjugate(turn_);
    // The shift taken back is the one laid on, even if the object was turned since.
    const glm::vec3 moved = base * shift;
    o.setLocalRotation(base * turn);
    o.setLocalPosition(o.localPosition() - moved_ + moved);
    turn_ = turn;
    moved_ = moved;
  }
  /// Takes the offset off `o`.
  void clear(Object& o) { moveTo(o, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(0.0f)); }

 private:
  glm::quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 moved_{0.0f};  // the shift as laid on, in the parent's axes
};

}  // namespace gunsim
