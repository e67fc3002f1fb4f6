#pragma once

#include "firearms/key_first_range.h"
#include "firearms/slugger.h"

namespace gunsim {

/// The slugger on the range: K first, nothing on becoming active.
class sluggerGP final : public KeyFirstRange<Slugger> {
 public:
  static constexpr const char* kKind = "sluggerGP";
  static void describe(Describe<sluggerGP>& d);
};

}  // namespace gunsim
