#pragma once

namespace gunsim {

class Kinds;

/// Makes the effects' components known.
void addEffectKinds(Kinds& kinds);

}  // namespace gunsim
