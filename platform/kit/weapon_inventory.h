#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Object;
class Text;
template <class T>
class Describe;

/// What the player carries: an ammunition entry per weapon slot, the count
/// shown for the weapon in hand, the grenades and when the last one went.
/// A counter on screen shows the grenades; the reticle is an object of the
/// interface that the held weapon shows or hides.
class WeaponInventory final : public Component {
 public:
  static constexpr const char* kKind = "WeaponInventory";
  static void describe(Describe<WeaponInventory>& d);

  std::int32_t slots = 2;          ///< weapon slots, each with an ammunition entry
  std::int32_t currentWeapon = 0;  ///< the slot in hand
  std::int32_t shownAmmo = 0;      ///< the count shown for the weapon in hand
  std::int32_t grenades = 3;       ///< carried; a throw takes one
  float lastThrowTime = 0.0f;      ///< seconds since the scene was loaded
  Ref<Object> reticle;             ///< the aiming reticle; may be none
  Ref<Text> counter;               ///< shows the grenades and the shown count; may be none

  /// Internal: one entry per slot, made on first use.
  std::vector<std::int32_t> ammoTable;

  void tick() override;
  [[nodiscard]] std::string check() const override;

  /// Adds `amount` to the entry of the slot in hand, making the table first.
  void addAmmo(int amount);
  /// Shows or hides the reticle.
  void showReticle(bool shown);
};

}  // namespace gunsim
