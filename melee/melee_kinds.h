#pragma once

namespace gunsim {

class Kinds;

/// Makes the melee and thrown weapons known.
void addMeleeKinds(Kinds& kinds);

}  // namespace gunsim
