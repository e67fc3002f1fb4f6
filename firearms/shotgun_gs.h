#pragma once

#include "firearms/shotgun.h"
#include "firearms/showcase_firearm.h"

namespace gunsim {

/// The pump gun in the gallery: it fires itself every 0.3 s, and also when the
/// K key goes down or the fire input is held anywhere on the screen. Its
/// reserve is never refilled.
class shotgunGS final : public Shotgun<ShowcaseFirearm> {
 public:
  static constexpr const char* kKind = "shotgunGS";
  static void describe(Describe<shotgunGS>& d);

  /// Seconds from one call of `fire` to the next.
  static constexpr float kCallSeconds = 0.3f;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
  [[nodiscard]] bool refillsReserve() const override { return false; }
  /// The K key first, then the empty tube's step, then a fire input held
  /// anywhere on the screen.
  [[nodiscard]] bool fireKeyFirst() const override { return true; }
  [[nodiscard]] bool firesWhileHeld() const override { return true; }
};

}  // namespace gunsim
