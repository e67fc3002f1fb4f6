#pragma once

#include "firearms/machine_gun.h"
#include "firearms/showcase_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The machine gun in the gallery: calls `fire` every 0.2 s, fires too while
/// the player holds the fire input anywhere on the screen, ignores the K key
/// and never gets its reserve back, so once that is spent it keeps shooting
/// an empty belt below zero.
class machinegunGS final : public MachineGun<ShowcaseFirearm> {
 public:
  static constexpr const char* kKind = "machinegunGS";
  static void describe(Describe<machinegunGS>& d);

  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.2f;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
  [[nodiscard]] bool firesOnKey() const override { return false; }
  [[nodiscard]] bool firesWhileHeld() const override { return true; }
  [[nodiscard]] bool refillsReserve() const override { return false; }
};

}  // namespace gunsim
