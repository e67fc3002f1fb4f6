#pragma once

#include "firearms/held_fire_showcase.h"
#include "firearms/thumper.h"

namespace gunsim {

/// The launcher in the gallery: both barrels loaded on activation, a call of
/// `fire` every 0.3 s; once the reserve is spent the stages load nothing.
class ThumperGS final : public HeldFireShowcase<Thumper, 2> {
 public:
  static constexpr const char* kKind = "ThumperGS";
  static void describe(Describe<ThumperGS>& d);
};

}  // namespace gunsim
