#pragma once

#include <cstdint>

#include "firearms/showcase_firearm.h"
#include "firearms/thumper.h"

namespace gunsim {

/// The launcher in the gallery: both barrels loaded on activation, a call of
/// `fire` every 0.3 s, a touch held anywhere fires it too, the K key does
/// nothing, and its reserve is never handed back: once spent, the stages load
/// nothing and the count runs below zero.
class ThumperGS final : public Thumper<ShowcaseFirearm> {
 public:
  static constexpr const char* kKind = "ThumperGS";
  static void describe(Describe<ThumperGS>& d);

  /// Rounds loaded on activation; no reload is asked for.
  static constexpr std::int32_t kRounds = 2;
  /// Seconds from one demonstration call to the next.
  static constexpr float kCallSeconds = 0.3f;

  void tick() override;

 protected:
  [[nodiscard]] float callDelay() const override { return kCallSeconds; }
  void activationLoad() override { currentammo = kRounds; }
  [[nodiscard]] bool refillsReserve() const override { return false; }
};

}  // namespace gunsim
