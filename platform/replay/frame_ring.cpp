#include "platform/replay/frame_ring.h"

namespace gunsim {

RecordedFrame& FrameRing::next(Micros at) {
  if (count_ == frames_.size() && frames_.size() < capacity_) {
    // A new slot right after the newest: the older frames move up by one.
    frames_.emplace(frames_.begin() + static_cast<std::ptrdiff_t>(first_));
    if (count_ > 0) ++first_;
  } else if (count_ == frames_.size()) {
    first_ = (first_ + 1) % frames_.size();
    --count_;
  }
  RecordedFrame& f = frames_[(first_ + count_) % frames_.size()];
  ++count_;
  f.clear(at);
  return f;
}

void FrameRing::dropBefore(Micros time) {
  while (count_ > 0 && oldest().at < time) {
    first_ = (first_ + 1) % frames_.size();
    --count_;
  }
}

std::size_t FrameRing::lastAtOrBefore(Micros time) const {
  // Frames are few (two seconds' worth); halving keeps a held frame's look-up short.
  std::size_t lo = 0, hi = count_;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if ((*this)[mid].at <= time) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace gunsim
