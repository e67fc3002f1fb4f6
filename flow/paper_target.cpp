/*
 * Works out a group's size, spread and best score from the marks lying on the target as child
 * objects. Hits and moved marks only set a flag; the next `tick` does the reading, so several hits
 * in one frame cost a single pass. That pass keeps the previous positions and widest pair, which
 * lets it skip most distance measuring when little has changed.
 */
#include "flow/paper_target.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

namespace {

constexpr std::size_t kGroupRoom = 64;
constexpr float kCentimetres = 100.0f;

}  // namespace

void PaperTarget::describe(Describe<PaperTarget>& d) {
  d.field("rings", &PaperTarget::rings)
      .field("topScore", &PaperTarget::topScore)
      .field("markTag", &PaperTarget::markTag)
      .internal("hits", &PaperTarget::hits)
      .internal("spread", &PaperTarget::spread)
      .internal("bestRing", &PaperTarget::bestRing)
      .operation("Damage", &PaperTarget::Damage)
      .operation("marksMoved", &PaperTarget::marksMoved)
      .operation("putBack", &PaperTarget::putBack);
}

std::string PaperTarget::check() const {
  for (std::size_t i = 0; i < rings.size(); ++i) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(rings[i] > 0.0f)) return "'rings' must be more than 0";
    if (i > 0 && !(rings[i] > rings[i - 1])) return "'rings' must grow from the innermost out";
  }
  if (markTag.empty()) return "'markTag' is required";
  return {};
}

// Reserves the room up front, so groups of up to 64 marks are read without allocating.
void PaperTarget::created() {
  group_.reserve(kGroupRoom);
  changed_.reserve(kGroupRoom);
}

void PaperTarget::tick() {
  if (stale_) regroup();
}

void PaperTarget::Damage(float) {
  struckAt_ = world().frame();
  stale_ = true;
}

void PaperTarget::marksMoved() {
  stale_ = true;
}

void PaperTarget::putBack() {
  stale_ = true;
}

void PaperTarget::regroup() {
  stale_ = false;
  ++version_;
  // A shot adds a mark, or moves the oldest of a full ring of them: only the
  // pairs with a mark that came or moved are measured again, unless one of
  // the widest two moved.
  const std::size_t before = group_.size();
  changed_.clear();
  std::int32_t best = 0;
  std::size_t n = 0;
  for (const auto& child : object().children()) {
    if (child->destroyed() || !child->activeSelf() || child->tag() != markTag) continue;
    const glm::vec3& at = child->localPosition();
    const glm::vec2 mark(at.x, at.y);
    best = std::max(best, score(glm::length(mark)));
    if (n >= before) {
      group_.push_back(mark);
      changed_.push_back(n);
    } else if (!(group_[n] == mark)) {
      group_[n] = mark;
      changed_.push_back(n);
    }
    ++n;
  }
  // The old widest pair can be kept only if no slot was lost and neither of its marks changed;
  // then only pairs with a changed mark can beat it. A sixth mark joining five takes 6
  // measurements instead of 15, one of them against itself, which gives 0 and never wins.
  const bool widestStands =
      n >= before && std::none_of(changed_.begin(), changed_.end(), [this](std::size_t i) {
        return i == widestPair_[0] || i == widestPair_[1];
      });
  group_.resize(n);
  if (widestStands) {
    for (std::size_t i : changed_) {
      for (std::size_t j = 0; j < n; ++j) measure(j, i);
    }
  } else {
    widest_ = 0.0f;
    widestPair_ = {kNoMark, kNoMark};
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) measure(i, j);
    }
  }
  hits = static_cast<std::int32_t>(n);
  spread = widest_ * kCentimetres;
  bestRing = best;
}

void PaperTarget::measure(std::size_t a, std::size_t b) {
  const float apart = glm::distance(group_[a], group_[b]);
  if (apart > widest_) {
    widest_ = apart;
    widestPair_ = {a, b};
  }
}

// The rings grow outward, so the first one that holds the radius is the best. With `topScore` 10
// and rings of 0.02, 0.04 and 0.06, a radius of 0.05 scores 10 - 2 = 8. A mark exactly on a ring
// counts as inside it, and scores stop at 0 when there are more rings than points.
std::int32_t PaperTarget::score(float radius) const {
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (radius <= rings[i]) return std::max(topScore - static_cast<std::int32_t>(i), 0);
  }
  return 0;
}

}  // namespace gunsim
