#include "melee/melee_kinds.h"

#include "platform/level/kinds.h"

namespace gunsim {

void addMeleeKinds(Kinds&) {}

}  // namespace gunsim
