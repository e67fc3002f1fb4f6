#pragma once

#include "firearms/range_firearm.h"
#include "firearms/thumper.h"

namespace gunsim {

/// The launcher on the range. A touch on the trigger fires it; a touch on the
/// loading gate reloads it, barrels loaded or not, and never fires it. Its
/// frame tick reads the K key first; becoming active does nothing (an empty
/// launcher's frame tick asks for its reload).
class ThumperGP final : public Thumper<RangeFirearm> {
 public:
  static constexpr const char* kKind = "ThumperGP";
  static void describe(Describe<ThumperGP>& d);

  void tick() override { tickKeyFirst(); }

 protected:
  void activationStep() override {}
};

}  // namespace gunsim
