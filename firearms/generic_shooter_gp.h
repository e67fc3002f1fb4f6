#pragma once

#include "firearms/range_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The generic shooter on the range: the plain firing cycle under the range
/// control (pistol, assault rifle and carbine are configured ones).
class genericShooterGP final : public RangeFirearm {
 public:
  static constexpr const char* kKind = "genericShooterGP";
  static void describe(Describe<genericShooterGP>& d);
};

}  // namespace gunsim
