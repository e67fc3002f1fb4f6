/*
 * Describes the gallery machine gun; describeRecord already ends with the cycle, so nothing
 * follows it.
 */
#include "firearms/machinegun_gs.h"

#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void machinegunGS::describe(Describe<machinegunGS>& d) {
  describeRecord(d);
}

}  // namespace gunsim
