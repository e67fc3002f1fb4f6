#pragma once

#include <cstdint>

#include "firearms/firearm.h"

namespace gunsim {

/// The gallery's control of a firearm: the gun demonstrates itself. Each call
/// of `fire` arms the next one, reloads come by themselves when the clip runs
/// dry, the reserve is refilled so the loop never runs out, and the K key
/// fires once more (starting one more chain of calls); a kind may drop the
/// refill or the K key, or fire while the player holds the fire input.
/// Nothing is saved.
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
  /// Whether the K key fires once more.
  [[nodiscard]] virtual bool firesOnKey() const { return true; }
  /// Whether the K key is read at the head of the frame tick, before the
  /// empty clip's step, rather than after it.
  [[nodiscard]] virtual bool fireKeyFirst() const { return false; }
  /// Whether a fire input held anywhere on the screen fires the gun on every
  /// frame tick on which it is neither reloading nor totally empty.
  [[nodiscard]] virtual bool firesWhileHeld() const { return false; }
  /// Whether a call that finds the reserve spent hands back `kRefillRounds`.
  [[nodiscard]] virtual bool refillsReserve() const { return true; }

  void fireEnded() override;
  /// What becoming active loads, once the gun is back at rest: a reload, then
  /// `kShowcaseRounds`. Kinds that load otherwise replace it.
  virtual void activationLoad();
};

}  // namespace gunsim
