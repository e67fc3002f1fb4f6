#pragma once

#include <cstdint>

#include "firearms/showcase_firearm.h"
#include "firearms/slugger.h"

namespace gunsim {

/// The slugger in the gallery: clips of 10, a call of `fire` every 0.3 s, a
/// touch held anywhere fires it too, the K key does nothing, and its reserve
/// is never handed back: once spent, the count runs below zero.
class sluggerGS final : public Slugger<ShowcaseFirearm> {
 public:
  static constexpr const char* kKind = "sluggerGS";
  static void describe(Describe<sluggerGS>& d);

  /// Rounds loaded on activation; no reload is asked for.
  static constexpr std::int32_t kRounds = 10;
  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.3f;

  void tick() override;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
  void activationLoad() override { currentammo = kRounds; }
  [[nodiscard]] bool refillsReserve() const override { return false; }
};

}  // namespace gunsim
