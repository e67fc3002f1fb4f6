#pragma once

#include <cstdint>

#include "firearms/firearm.h"

namespace gunsim {

/// The gallery's control of a firearm: the gun demonstrates itself. Each call
/// of `fire` arms the next one, reloads come by themselves when the clip runs
/// dry, the reserve is refilled so the loop never runs out, and the K key
/// fires once more (starting one more chain of calls). Nothing is saved.
class ShowcaseFirearm : public Firearm {
 public:
  /// Rounds loaded on activation, whatever the level data says; the clip size
  /// follows them before the first frame.
  static constexpr std::int32_t kShowcaseRounds = 20;
  /// Seconds from activation to the first demonstration call.
  static constexpr float kFirstCallSeconds = 1.0f;
  /// The reserve handed back once a call finds it spent.
  static constexpr std::int32_t kRefillRounds = 2000;

  void activated() override;
  void started() override;
  void tick() override;
  void deactivated() override;

 protected:
  /// Seconds from one call of `fire` to the next.
  [[nodiscard]] virtual float callDelay() const = 0;

  void fireEnded() override;
  /// What becoming active loads, once the gun is back at rest: a reload, then
  /// `kShowcaseRounds`. Kinds that load otherwise replace it.
  virtual void activationLoad();
  /// Whether a call that finds the reserve spent hands back `kRefillRounds`.
  [[nodiscard]] virtual bool refillsReserve() const { return true; }

  /// Frame-tick steps, for kinds that run others (the empty clip's step is
  /// the core's `emptyClipStep`).
  /// The K key fires once more.
  void fireKeyStep();
  /// A fire input held anywhere fires while the gun is free to fire.
  void heldFireStep();
};

}  // namespace gunsim
