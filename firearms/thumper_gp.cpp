/*
 * Adds the operation `reloadbullets` to the launcher's shared record.
 */
#include "firearms/thumper_gp.h"

namespace gunsim {

void ThumperGP::describe(Describe<ThumperGP>& d) {
  describeRecord(d);
  d.operation("reloadbullets", &ThumperGP::reloadbullets);
}

}  // namespace gunsim
