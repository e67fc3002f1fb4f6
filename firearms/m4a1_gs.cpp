/*
 * Describes the carbine without clipShell, the generic record's magazine field.
 */
#include "firearms/m4a1_gs.h"

#include "firearms/generic_record.h"

namespace gunsim {

void M4A1GS::describe(Describe<M4A1GS>& d) {
  describeGenericRecord(d, Magazine::without);
  describeCycle(d);
}

}  // namespace gunsim
