/*
 * Asks `shownGun` for the range's current gun and refills it through the common `RangeGun`
 * interface; when there is none, nothing happens.
 */
#include "flow/range_refill.h"

#include "flow/shown_gun.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void RangeRefill::describe(Describe<RangeRefill>& d) {
  d.field("range", &RangeRefill::range).operation("Refill", &RangeRefill::Refill);
}

std::string RangeRefill::check() const {
  return range ? "" : "'range' is required";
}

void RangeRefill::Refill() {
  if (!range) return;
  if (RangeGun* gun = shownGun(*range)) gun->refill();
}

}  // namespace gunsim
