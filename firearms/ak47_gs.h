#pragma once

#include "firearms/showcase_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The assault rifle in the gallery: calls `fire` every 0.1 s whatever the level data
/// says, and has no magazine object to hide while reloading.
class AK47GS final : public ShowcaseFirearm {
 public:
  static constexpr const char* kKind = "AK47GS";
  static void describe(Describe<AK47GS>& d);

  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.1f;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
};

}  // namespace gunsim
