#pragma once

#include "firearms/showcase_firearm.h"

namespace gunsim {

template <class T>
class Describe;

/// The carbine in the gallery: calls `fire` every 0.1 s whatever the level data
/// says, and has no magazine object to hide while reloading.
class M4A1GS final : public ShowcaseFirearm {
 public:
  static constexpr const char* kKind = "M4A1GS";
  static void describe(Describe<M4A1GS>& d);

  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.1f;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
};

}  // namespace gunsim
