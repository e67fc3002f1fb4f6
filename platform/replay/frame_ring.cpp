/*
 * Keeps a sliding window of frames in a ring, with their pose changes in one shared log. Changes
 * have running numbers, so a frame's `firstChange` still holds after the log's front is erased. A
 * forgotten frame is folded into `before_`, from which the poses of the remaining frames can still
 * be made.
 */
#include "platform/replay/frame_ring.h"

namespace gunsim {

RecordedFrame& FrameRing::next(Micros at) {
  if (count_ == frames_.size() && frames_.size() < capacity_) {
    // A new slot right after the newest: the older frames move up by one.
    frames_.emplace(frames_.begin() + static_cast<std::ptrdiff_t>(first_));
    // With slots C A B and A the oldest, the gap opens after C; A moves to slot 2 and the new
    // frame lands in slot 1.
    if (count_ > 0) ++first_;
  } else if (count_ == frames_.size()) {
    forgetOldest();
  }
  RecordedFrame& f = frames_[(first_ + count_) % frames_.size()];
  ++count_;
  f.clear(at, logStart_ + log_.size());
  madeFor_ = 0;
  return f;
}

void FrameRing::note(const PoseChange& change) {
  // The newest frame's changes run to the end of the log.
  log_.push_back(change);
  madeFor_ = 0;
}

void FrameRing::forgetOldest() {
  // Must come before the oldest frame is let go, while its changes can still be found.
  before_.apply(changesOf(0));
  first_ = (first_ + 1) % frames_.size();
  --count_;
  madeFor_ = 0;
  const std::uint64_t live = count_ > 0 ? oldest().firstChange : logStart_ + log_.size();
  const auto dropped = static_cast<std::size_t>(live - logStart_);
  // Waiting until half the log is dead keeps the cost of moving the rest small.
  if (dropped > 0 && 2 * dropped >= log_.size()) {
    log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(dropped));
    logStart_ = live;
  }
}

void FrameRing::dropBefore(Micros time) {
  while (count_ > 0 && oldest().at < time) forgetOldest();
}

void FrameRing::clear() {
  count_ = 0;
  log_.clear();
  before_.clear();
  madeFor_ = 0;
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

std::span<const PoseChange> FrameRing::changesOf(std::size_t i) const {
  const std::uint64_t begin = (*this)[i].firstChange;
  const std::uint64_t end = i + 1 < count_ ? (*this)[i + 1].firstChange : logStart_ + log_.size();
  return {log_.data() + (begin - logStart_), static_cast<std::size_t>(end - begin)};
}

const PoseSet& FrameRing::posesAt(std::size_t i) const {
  // Poses can only be moved forwards. With `madeFor_` at 5, frame 6 needs just changes 5 and 6,
  // but frame 3 starts over from `before_`.
  if (madeFor_ == 0 || madeFor_ > i + 1) {
    made_ = before_;
    madeFor_ = 0;
  }
  while (madeFor_ <= i) made_.apply(changesOf(madeFor_++));
  return made_;
}

}  // namespace gunsim
