/*
 * Describes the gallery pump gun through the shared record, which already includes the cycle.
 */
#include "firearms/shotgun_gs.h"

namespace gunsim {

void shotgunGS::describe(Describe<shotgunGS>& d) {
  describeRecord(d);
}

}  // namespace gunsim
