#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/replay/recorded_frame.h"

namespace gunsim {

/// Every object shown at one moment and where it stood, by slot (see
/// PoseChange): a moment's poses made from an earlier one and the changes
/// since. It keeps its room when cleared or copied over, so that it is soon
/// warm.
class PoseSet {
 public:
  /// Moves the moment on by the changes of one frame.
  void apply(std::span<const PoseChange> changes);
  void clear() { poses_.clear(); }

  /// The shown objects' poses by slot; a free slot holds id 0.
  [[nodiscard]] std::span<const Pose> poses() const { return poses_; }

 private:
  std::vector<Pose> poses_;
};

}  // namespace gunsim
