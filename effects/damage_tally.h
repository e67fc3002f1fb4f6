#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On a range target: adds up the "Damage" it receives, so the player and
/// the scripts can see what a blow or a blast struck.
class DamageTally final : public Component {
 public:
  static constexpr const char* kKind = "DamageTally";
  static void describe(Describe<DamageTally>& d);

  float damageTaken = 0.0f;  ///< internal: the sum of every "Damage" value received
  std::int32_t hits = 0;     ///< internal: how many "Damage" messages came

  void Damage(float amount);
  /// Forgets what it received (the range puts its targets back).
  void putBack();
};

}  // namespace gunsim
