#pragma once

#include "firearms/key_first_range.h"
#include "firearms/thumper.h"

namespace gunsim {

/// The launcher on the range. A touch on the trigger fires it; a touch on the
/// loading gate reloads it, barrels loaded or not, and never fires it. K
/// first, nothing on becoming active.
class ThumperGP final : public KeyFirstRange<Thumper> {
 public:
  static constexpr const char* kKind = "ThumperGP";
  static void describe(Describe<ThumperGP>& d);
};

}  // namespace gunsim
