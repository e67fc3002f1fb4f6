/*
 * Lists the range revolver's record and adds the cylinder's limit to the range gun's checks.
 */
#include "firearms/revolver_gp.h"

namespace gunsim {

void revolverGP::describe(Describe<revolverGP>& d) {
  describeRecord(d);
  describeCycle(d);
  d.operation("reloadbullets", &revolverGP::reloadbullets);
}

std::string revolverGP::check() const {
  // With 7, chamberClip would run out of chambers before an empty gun reached clipSize.
  if (clipSize < 1 || clipSize > kChambers) {
    return "'clipSize' is " + std::to_string(clipSize) + ": the cylinder holds 1 to 6 rounds";
  }
  return RangeFirearm::check();
}

}  // namespace gunsim
