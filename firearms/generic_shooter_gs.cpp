/*
 * Describes the gallery shooter, whose own firespeed makes describeGenericRecord list that field
 * too.
 */
#include "firearms/generic_shooter_gs.h"

#include "firearms/generic_record.h"

namespace gunsim {

void genericShooterGS::describe(Describe<genericShooterGS>& d) {
  describeGenericRecord(d, Magazine::with);
  describeCycle(d);
}

}  // namespace gunsim
