#pragma once

namespace gunsim {

class Kinds;

/// Makes the screens' components known.
void addFlowKinds(Kinds& kinds);

}  // namespace gunsim
