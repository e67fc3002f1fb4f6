/*
 * Describes the gallery's launcher by the shared record alone.
 */
#include "firearms/thumper_gs.h"

namespace gunsim {

void ThumperGS::describe(Describe<ThumperGS>& d) {
  describeRecord(d);
}

}  // namespace gunsim
