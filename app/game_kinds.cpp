/*
 * Registers the platform's kinds, then the game's, in one call; a new group of kinds is added
 * here.
 */
#include "app/game_kinds.h"

#include "effects/effect_kinds.h"
#include "firearms/firearm_kinds.h"
#include "flow/flow_kinds.h"
#include "melee/melee_kinds.h"
#include "platform/platform_kinds.h"

namespace gunsim {

void addGameKinds(Kinds& kinds) {
  addPlatformKinds(kinds);
  addFlowKinds(kinds);
  addFirearmKinds(kinds);
  addMeleeKinds(kinds);
  addEffectKinds(kinds);
}

}  // namespace gunsim
