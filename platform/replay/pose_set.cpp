#include "platform/replay/pose_set.h"

#include <algorithm>

namespace gunsim {

namespace {

auto lowerBound(auto& poses, std::uint64_t id) {
  return std::lower_bound(poses.begin(), poses.end(), id,
                          [](const Pose& p, std::uint64_t key) { return p.id < key; });
}

}  // namespace

void PoseSet::apply(std::span<const PoseChange> changes) {
  for (const PoseChange& c : changes) {
    auto at = lowerBound(poses_, c.id);
    const bool held = at != poses_.end() && at->id == c.id;
    if (c.gone) {
      if (held) poses_.erase(at);
    } else if (held) {
      at->world = c.world;
    } else {
      poses_.insert(at, Pose{c.id, c.world});
    }
  }
}

}  // namespace gunsim
