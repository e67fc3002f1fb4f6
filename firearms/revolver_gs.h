#pragma once

#include "firearms/revolver.h"
#include "firearms/showcase_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The revolver in the gallery: six rounds on activation, a call of `fire`
/// every 0.3 s and whenever the fire input is held anywhere; its reserve is
/// never refilled, so once it is spent the gun shoots on below zero.
class revolverGS final : public Revolver<ShowcaseFirearm> {
 public:
  static constexpr const char* kKind = "revolverGS";
  static void describe(Describe<revolverGS>& d);

  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.3f;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
  /// A full cylinder, and no reload.
  void activationLoad() override { currentammo = kChambers; }
  [[nodiscard]] bool refillsReserve() const override { return false; }
  /// K fires nothing; a fire input held anywhere fires.
  [[nodiscard]] bool firesOnKey() const override { return false; }
  [[nodiscard]] bool firesWhileHeld() const override { return true; }
};

}  // namespace gunsim
