#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/replay/pose_set.h"
#include "platform/replay/recorded_frame.h"

namespace gunsim {

/// The last recorded frames, oldest first, at most `capacity` of them: a new
/// frame past that reuses the oldest one's storage. A frame notes only what
/// changed in it (see PoseChange); the poses of the moment before the oldest
/// frame are kept beside them, and a frame's poses are made from those and the
/// changes since. The ring grows only as far as the frames kept at once need,
/// so that it is soon warm.
class FrameRing {
 public:
  explicit FrameRing(std::size_t capacity) : capacity_(capacity) { frames_.reserve(capacity); }

  /// A cleared frame at time `at`, to fill; it is the newest from now on.
  RecordedFrame& next(Micros at);
  /// Notes a change of the newest frame (there must be one).
  void note(const PoseChange& change);
  /// Forgets the frames older than `time`.
  void dropBefore(Micros time);
  /// Forgets every frame: the next one starts from nothing shown.
  void clear();

  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  /// The `i`th frame, oldest first.
  [[nodiscard]] const RecordedFrame& operator[](std::size_t i) const {
    return frames_[(first_ + i) % frames_.size()];
  }
  [[nodiscard]] const RecordedFrame& oldest() const { return (*this)[0]; }
  [[nodiscard]] const RecordedFrame& newest() const { return (*this)[count_ - 1]; }
  /// The index of the last frame at or before `time` (0 when all are later).
  [[nodiscard]] std::size_t lastAtOrBefore(Micros time) const;

  /// What changed in the `i`th frame, in the order noted.
  [[nodiscard]] std::span<const PoseChange> changesOf(std::size_t i) const;
  /// Every object shown in the `i`th frame and where. A replay asks for the
  /// frames in order, so the last poses made are kept and moved on from; the
  /// result holds until the ring next changes.
  [[nodiscard]] const PoseSet& posesAt(std::size_t i) const;

 private:
  void forgetOldest();

  std::size_t capacity_;
  std::vector<RecordedFrame> frames_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  // The changes of the frames kept, oldest first: one list for all of them,
  // so that a busy frame takes room the quiet ones left rather than growing a
  // list of its own. Its front is let go once the dropped part outweighs the rest.
  std::vector<PoseChange> log_;
  std::uint64_t logStart_ = 0;  // the number of log_[0], counted from the ring's first change
  PoseSet before_;              // the poses of the moment before the oldest frame
  mutable PoseSet made_;        // the poses of frame madeFor_ - 1, when madeFor_ > 0
  mutable std::size_t madeFor_ = 0;
};

}  // namespace gunsim
