#pragma once

#include "firearms/showcase_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The generic shooter in the gallery: demonstrates itself with a call of
/// `fire` every `firespeed` seconds and hides its magazine while reloading.
class genericShooterGS final : public ShowcaseFirearm {
 public:
  static constexpr const char* kKind = "genericShooterGS";
  static void describe(Describe<genericShooterGS>& d);

  /// Seconds from one demonstration call to the next (0: every frame).
  float firespeed = 0.0f;

 protected:
  [[nodiscard]] float callDelay() const override { return firespeed; }
};

}  // namespace gunsim
