/*
 * Describes the range shooter: the generic record with clipShell, the cycle, then its refill
 * operation.
 */
#include "firearms/generic_shooter_gp.h"

#include "firearms/generic_record.h"

namespace gunsim {

void genericShooterGP::describe(Describe<genericShooterGP>& d) {
  describeGenericRecord(d, Magazine::with);
  describeCycle(d);
  d.operation("reloadbullets", &genericShooterGP::reloadbullets);
}

}  // namespace gunsim
