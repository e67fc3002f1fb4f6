/*
 * Registers the shared record without a magazine, plus the cycle's operations.
 */
#include "firearms/ak47_gs.h"

#include "firearms/generic_record.h"

namespace gunsim {

void AK47GS::describe(Describe<AK47GS>& d) {
  describeGenericRecord(d, Magazine::without);
  describeCycle(d);
}

}  // namespace gunsim
