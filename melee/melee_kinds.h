#pragma once

namespace gunsim {

class Kinds;

/// Makes the melee and thrown weapons' components known.
void addMeleeKinds(Kinds& kinds);

}  // namespace gunsim
