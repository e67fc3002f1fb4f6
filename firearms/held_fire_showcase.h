#pragma once

#include <cstdint>

#include "firearms/showcase_firearm.h"

namespace gunsim {

/// The gallery's control of kinds that load `Rounds` on activation without
/// asking for a reload, call `fire` every 0.3 s, fire too while a touch is
/// held anywhere, ignore the K key and never hand their reserve back: once it
/// is spent, the count runs below zero. The slugger and the launcher, each
/// its Kind's cycle.
template <template <class> class Kind, std::int32_t Rounds>
class HeldFireShowcase : public Kind<ShowcaseFirearm> {
 public:
  /// Rounds loaded on activation.
  static constexpr std::int32_t kRounds = Rounds;
  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.3f;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
  void activationLoad() override { this->currentammo = kRounds; }
  [[nodiscard]] bool refillsReserve() const override { return false; }
  [[nodiscard]] bool firesOnKey() const override { return false; }
  [[nodiscard]] bool firesWhileHeld() const override { return true; }
};

}  // namespace gunsim
