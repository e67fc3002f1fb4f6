/*
 * Describes the range machine gun: the record shared with the gallery kind, then the refill
 * operation.
 */
#include "firearms/machinegun_gp.h"

#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void machinegunGP::describe(Describe<machinegunGP>& d) {
  describeRecord(d);
  d.operation("reloadbullets", &machinegunGP::reloadbullets);
}

}  // namespace gunsim
