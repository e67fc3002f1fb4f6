#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class WeaponInventory;
template <class T>
class Describe;

/// Grenades lying about the yard: walking within `reach` puts `amount` into
/// the inventory and the pickup goes. It turns slowly to catch the eye.
class GrenadePickup final : public Component {
 public:
  static constexpr const char* kKind = "GrenadePickup";
  static void describe(Describe<GrenadePickup>& d);

  std::int32_t amount = 1;
  float reach = 1.2f;  ///< units from the player's feet
  Ref<WeaponInventory> inventory;

  void tick() override;
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
