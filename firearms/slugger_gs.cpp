/*
 * Describes the gallery's slugger by the shared record alone.
 */
#include "firearms/slugger_gs.h"

namespace gunsim {

void sluggerGS::describe(Describe<sluggerGS>& d) {
  describeRecord(d);
}

}  // namespace gunsim
