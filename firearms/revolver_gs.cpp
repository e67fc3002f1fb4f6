/*
 * Builds the gallery revolver's description from the shared record and cycle lists.
 */
#include "firearms/revolver_gs.h"

namespace gunsim {

void revolverGS::describe(Describe<revolverGS>& d) {
  describeRecord(d);
  describeCycle(d);
}

}  // namespace gunsim
