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
    if (!(rings[i] > 0.0f)) return "'rings' must be more than 0";
    if (i > 0 && !(rings[i] > rings[i - 1])) return "'rings' must grow from the innermost out";
  }
  if (markTag.empty()) return "'markTag' is required";
  return {};
}

void PaperTarget::created() {
  group_.reserve(kGroupRoom);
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
  group_.clear();
  for (const auto& child : object().children()) {
    if (child->destroyed() || !child->activeSelf() || child->tag() != markTag) continue;
    const glm::vec3& at = child->localPosition();
    group_.emplace_back(at.x, at.y);
  }
  hits = static_cast<std::int32_t>(group_.size());
  float widest = 0.0f;
  std::int32_t best = 0;
  for (std::size_t i = 0; i < group_.size(); ++i) {
    best = std::max(best, score(glm::length(group_[i])));
    for (std::size_t j = i + 1; j < group_.size(); ++j) {
      widest = std::max(widest, glm::distance(group_[i], group_[j]));
    }
  }
  spread = widest * kCentimetres;
  bestRing = best;
}

std::int32_t PaperTarget::score(float radius) const {
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (radius <= rings[i]) return std::max(topScore - static_cast<std::int32_t>(i), 0);
  }
  return 0;
}

}  // namespace gunsim
