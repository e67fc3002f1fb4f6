#pragma once

#include "firearms/machine_gun.h"
#include "firearms/range_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The machine gun on the range. The K key is read first in the frame tick,
/// so the belt display already shows a refilled belt; becoming active begins
/// a reload whatever is loaded (it never fires), and that reload is saved
/// only by the next shot.
class machinegunGP final : public MachineGun<RangeFirearm> {
 public:
  static constexpr const char* kKind = "machinegunGP";
  static void describe(Describe<machinegunGP>& d);

 protected:
  void activationStep() override { reload(); }
  [[nodiscard]] bool refillKeyFirst() const override { return true; }
};

}  // namespace gunsim
