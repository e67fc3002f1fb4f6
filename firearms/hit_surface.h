#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On something downrange that a shot can strike, or above it: what it is
/// made of. A shot rings off steel (sparks and a ricochet); everything
/// without one is taken for wood, paper or tin, which only puff.
class HitSurface final : public Component {
 public:
  static constexpr const char* kKind = "HitSurface";
  static void describe(Describe<HitSurface>& d);

  bool metal = false;  ///< a shot that strikes it ricochets
};

}  // namespace gunsim
