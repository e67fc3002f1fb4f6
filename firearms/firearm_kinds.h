#pragma once

namespace gunsim {

class Kinds;

/// Makes the firearms' components known.
void addFirearmKinds(Kinds& kinds);

}  // namespace gunsim
