#pragma once

#include <cstddef>
#include <vector>

#include "platform/replay/recorded_frame.h"

namespace gunsim {

/// The last recorded frames, oldest first, at most `capacity` of them: a new
/// frame past that reuses the oldest one's storage. The ring grows only as far
/// as the frames kept at once need, so that it is soon warm.
class FrameRing {
 public:
  explicit FrameRing(std::size_t capacity) : capacity_(capacity) { frames_.reserve(capacity); }

  /// A cleared frame at time `at`, to fill; it is the newest from now on.
  RecordedFrame& next(Micros at);
  /// Forgets the frames older than `time`.
  void dropBefore(Micros time);
  void clear() { count_ = 0; }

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

 private:
  std::size_t capacity_;
  std::vector<RecordedFrame> frames_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace gunsim
