#pragma once

#include "firearms/range_firearm.h"
#include "firearms/shotgun.h"

namespace gunsim {

/// The pump gun on the range: touched on its trigger it fires, on its loading
/// port it reloads an empty tube (and fires while shells are loaded); the K key
/// brings back the count saved at the last shot.
class shotgunGP final : public Shotgun<RangeFirearm> {
 public:
  static constexpr const char* kKind = "shotgunGP";
  static void describe(Describe<shotgunGP>& d);

  /// Reads the saved count back (nothing is written first) and runs the ready step.
  void reloadbullets() override;

 protected:
  /// The K key first, then the empty tube's step, then touches.
  [[nodiscard]] bool refillKeyFirst() const override { return true; }
};

}  // namespace gunsim
