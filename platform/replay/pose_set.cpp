/*
 * Replays pose changes onto a table indexed by slot, growing it as needed.
 */
#include "platform/replay/pose_set.h"

namespace gunsim {

void PoseSet::apply(std::span<const PoseChange> changes) {
  for (const PoseChange& c : changes) {
    if (c.slot >= poses_.size()) poses_.resize(c.slot + 1);
    Pose& at = poses_[c.slot];
    // A late `gone` leaves a slot another object has taken.
    if (!c.gone) {
      at = Pose{c.id, c.world};
    } else if (at.id == c.id) {
      at.id = 0;
    }
  }
}

}  // namespace gunsim
