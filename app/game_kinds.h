#pragma once

namespace gunsim {

class Kinds;

/// Every component class of the engine and the game, by kind name.
void addGameKinds(Kinds& kinds);

}  // namespace gunsim
