#pragma once

#include "firearms/range_firearm.h"
#include "firearms/slugger.h"

namespace gunsim {

/// The slugger on the range. Its frame tick reads the K key first, so the
/// rest of the tick already sees a refilled clip; becoming active does
/// nothing, not even for an empty clip (the frame tick asks for that reload).
class sluggerGP final : public Slugger<RangeFirearm> {
 public:
  static constexpr const char* kKind = "sluggerGP";
  static void describe(Describe<sluggerGP>& d);

  void tick() override { tickKeyFirst(); }

 protected:
  void activationStep() override {}
};

}  // namespace gunsim
