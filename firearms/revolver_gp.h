#pragma once

#include <string>

#include "firearms/range_firearm.h"
#include "firearms/revolver.h"

namespace gunsim {

template <class T>
class Describe;

/// The revolver on the range: touched on its trigger it fires, touched on
/// its cylinder with the chambers spent it reloads. Becoming active does
/// nothing of its own, so it never fires.
class revolverGP final : public Revolver<RangeFirearm> {
 public:
  static constexpr const char* kKind = "revolverGP";
  static void describe(Describe<revolverGP>& d);

  /// Also refuses a `clipSize` the cylinder cannot hold (1 to 6).
  [[nodiscard]] std::string check() const override;

 protected:
  void activationStep() override {}
  /// The K key comes before the cylinder display, the empty clip and touches.
  [[nodiscard]] bool refillKeyFirst() const override { return true; }
};

}  // namespace gunsim
