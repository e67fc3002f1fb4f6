#pragma once

#include "firearms/held_fire_showcase.h"
#include "firearms/slugger.h"

namespace gunsim {

/// The slugger in the gallery: clips of 10 every 0.3 s.
class sluggerGS final : public HeldFireShowcase<Slugger, 10> {
 public:
  static constexpr const char* kKind = "sluggerGS";
  static void describe(Describe<sluggerGS>& d);
};

}  // namespace gunsim
