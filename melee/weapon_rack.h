#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Object;
class WeaponInventory;
template <class T>
class Describe;

/// The weapons in the player's hands, one shown at a time. Q (or the
/// "Switch" input) takes the next, which readies itself with "doNormal";
/// F (or the "Melee" input), and "Fire1" held, send "melee" to the weapon in
/// hand, so a weapon that only answers "melee" attacks too.
class WeaponRack final : public Component {
 public:
  static constexpr const char* kKind = "WeaponRack";
  static void describe(Describe<WeaponRack>& d);

  std::vector<Ref<Object>> weapons;  ///< in slot order
  Ref<WeaponInventory> inventory;    ///< told the slot in hand; may be none
  std::int32_t held = 0;             ///< internal: the slot in hand

  void activated() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

  /// Shows the next weapon and hides the rest.
  void next();

 private:
  void show();
};

}  // namespace gunsim
