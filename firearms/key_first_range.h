#pragma once

#include "firearms/range_firearm.h"

namespace gunsim {

/// The range control of kinds whose frame tick reads the K key first, so that
/// the rest of the tick already sees a refilled clip, and whose becoming
/// active does nothing, not even for an empty clip (the frame tick asks for
/// that reload): the slugger and the launcher, each its Kind's cycle.
template <template <class> class Kind>
class KeyFirstRange : public Kind<RangeFirearm> {
 protected:
  [[nodiscard]] bool refillKeyFirst() const override { return true; }
  void activationStep() override {}
};

}  // namespace gunsim
