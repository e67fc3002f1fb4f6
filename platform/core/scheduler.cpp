/*
 * Holds timed calls and sequence resumes in one queue and runs them as they fall due. Entries are
 * never taken from the middle of the queue: withdraw() and cancel() raise a number instead, and
 * runDue() drops an entry at the top whose copy of it no longer matches.
 */
#include "platform/core/scheduler.h"

#include "platform/core/component.h"
#include "platform/level/component_type.h"

namespace gunsim {

void Scheduler::enroll(Component& c) {
  if (free_.empty()) {
    slots_.push_back({nullptr, 0});
    free_.push_back(static_cast<std::uint32_t>(slots_.size() - 1));
  }
  c.slot_ = free_.back();
  free_.pop_back();
  slots_[c.slot_].component = &c;
  c.generation_ = slots_[c.slot_].generation;
}

void Scheduler::withdraw(Component& c) {
  Slot& s = slots_[c.slot_];
  if (s.component != &c) return;
  s.component = nullptr;
  // An entry queued at generation 0 now finds 1 and is dropped, even once another component has
  // the slot.
  ++s.generation;
  free_.push_back(c.slot_);
}

Component* Scheduler::live(std::uint32_t slot, std::uint32_t generation) const {
  const Slot& s = slots_[slot];
  return s.generation == generation ? s.component : nullptr;
}

bool Scheduler::arm(Component& c, const OperationInfo& op, Micros at, std::uint64_t frame) {
  auto& book = c.book(op);
  if (book.pending >= kMaxPendingPerName) return false;
  ++book.pending;
  queue_.push({at, order_++, frame, c.slot_, c.generation_, &op, book.epoch});
  return true;
}

void Scheduler::cancel(Component& c, const OperationInfo& op) {
  auto& book = c.book(op);
  // The old entries stay queued but are skipped before they would lower this count, so it can
  // restart at 0.
  book.pending = 0;
  ++book.epoch;
}

void Scheduler::resumeLater(Component& c, std::uint64_t sequence, Micros at, std::uint64_t frame) {
  queue_.push({at, order_++, frame, c.slot_, c.generation_, nullptr, sequence});
}

void Scheduler::runDue(Micros now, std::uint64_t frame) {
  // Anything armed during this frame sorts after everything armed before it at
  // the same time, so the first such entry ends this frame's run.
  while (!queue_.empty()) {
    const Entry e = queue_.top();
    if (e.at > now || e.frame >= frame) break;
    queue_.pop();
    Component* c = live(e.slot, e.generation);
    if (c == nullptr) continue;
    if (e.op == nullptr) {
      c->resumeSequence(e.value);
      continue;
    }
    auto& book = c->book(*e.op);
    if (book.epoch != e.value) continue;
    // Lowered before the call, so that an operation with all 8 places taken can arm itself again.
    --book.pending;
    runOperation(*e.op, *c, Arg{});
  }
}

}  // namespace gunsim
