#include "effects/effect_kinds.h"

#include "platform/level/kinds.h"

namespace gunsim {

void addEffectKinds(Kinds&) {}

}  // namespace gunsim
