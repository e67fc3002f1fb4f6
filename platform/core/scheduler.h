#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "platform/core/game_time.h"

namespace gunsim {

class Component;
struct OperationInfo;

/// Timed calls and sequence resumes, run in due-time order (then arming
/// order). Entries point at components through generation-checked slots, so a
/// call whose component is gone is passed over; nothing armed in a frame runs in
/// that same frame.
class Scheduler {
 public:
  /// Calls of one name that may be pending on one component.
  static constexpr int kMaxPendingPerName = 8;

  void enroll(Component& c);
  void withdraw(Component& c);

  /// Arms `op` on `c` at `at`; false when the name's bound is reached.
  bool arm(Component& c, const OperationInfo& op, Micros at, std::uint64_t frame);
  void cancel(Component& c, const OperationInfo& op);
  void resumeLater(Component& c, std::uint64_t sequence, Micros at, std::uint64_t frame);

  /// Runs what fell due by `now`, armed before `frame`.
  void runDue(Micros now, std::uint64_t frame);

  /// Entries in the queue, including ones that will be passed over.
  [[nodiscard]] std::size_t queued() const { return queue_.size(); }

 private:
  struct Entry {
    Micros at;
    std::uint64_t order;
    std::uint64_t frame;
    std::uint32_t slot;
    std::uint32_t generation;
    const OperationInfo* op;  // null for a sequence resume
    std::uint64_t value;      // the call's epoch, or the sequence id
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.at != b.at ? a.at > b.at : a.order > b.order;
    }
  };
  struct Slot {
    Component* component;
    std::uint32_t generation;
  };

  Component* live(std::uint32_t slot, std::uint32_t generation) const;

  std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint64_t order_ = 0;
};

}  // namespace gunsim
