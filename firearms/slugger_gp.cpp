/*
 * Adds the operation `reloadbullets` to the slugger's shared record.
 */
#include "firearms/slugger_gp.h"

namespace gunsim {

void sluggerGP::describe(Describe<sluggerGP>& d) {
  describeRecord(d);
  d.operation("reloadbullets", &sluggerGP::reloadbullets);
}

}  // namespace gunsim
