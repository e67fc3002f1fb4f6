/*
 * Describes the range pump gun; its reloadbullets takes the saved count, stops the running clip
 * and goes through onstart, which also hides the hand shell.
 */
#include "firearms/shotgun_gp.h"

#include "platform/anim/animation_player.h"

namespace gunsim {

void shotgunGP::describe(Describe<shotgunGP>& d) {
  describeRecord(d);
  d.operation("reloadbullets", &shotgunGP::reloadbullets);
}

void shotgunGP::reloadbullets() {
  currentammo = savedRounds();
  myanimation->stop();
  onstart();
}

}  // namespace gunsim
