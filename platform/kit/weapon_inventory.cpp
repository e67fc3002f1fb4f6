/*
 * Keeps the counts a player carries and writes them to the screen counter. tick rebuilds the whole
 * counter text every frame from grenades and shownAmmo, so other code just changes the numbers.
 * The ammoTable entries are separate from shownAmmo: addAmmo changes the table and leaves the
 * shown count alone.
 */
#include "platform/kit/weapon_inventory.h"

#include <string>

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/text.h"

namespace gunsim {

void WeaponInventory::describe(Describe<WeaponInventory>& d) {
  d.field("slots", &WeaponInventory::slots)
      .field("currentWeapon", &WeaponInventory::currentWeapon)
      .field("shownAmmo", &WeaponInventory::shownAmmo)
      .field("grenades", &WeaponInventory::grenades)
      .field("lastThrowTime", &WeaponInventory::lastThrowTime)
      .field("reticle", &WeaponInventory::reticle)
      .field("counter", &WeaponInventory::counter)
      .internal("ammoTable", &WeaponInventory::ammoTable)
      .operation("addAmmo", &WeaponInventory::addAmmo);
}

std::string WeaponInventory::check() const {
  if (slots < 1) return "'slots' must be at least 1";
  if (currentWeapon < 0 || currentWeapon >= slots) return "'currentWeapon' must name a slot";
  if (grenades < 0) return "'grenades' cannot be negative";
  return {};
}

void WeaponInventory::tick() {
  if (counter == nullptr) return;
  counter->text = "GRENADES " + std::to_string(grenades);
  // A shown count of 0 leaves the ammunition part out altogether.
  if (shownAmmo > 0) counter->text += "   AMMO " + std::to_string(shownAmmo);
}

void WeaponInventory::addAmmo(int amount) {
  if (ammoTable.empty()) ammoTable.assign(static_cast<std::size_t>(slots), 0);
  // A slot switched past the table (a weapon added at run time) gets its entry.
  if (currentWeapon < 0) {
    world().log().line("WeaponInventory: no slot " + std::to_string(currentWeapon));
    return;
  }
  // With 2 slots and currentWeapon 3 the table grows to 4 entries, the new ones starting at 0.
  if (static_cast<std::size_t>(currentWeapon) >= ammoTable.size()) {
    ammoTable.resize(static_cast<std::size_t>(currentWeapon) + 1, 0);
  }
  // A negative amount is accepted and lowers the entry, with no floor at 0.
  ammoTable[static_cast<std::size_t>(currentWeapon)] += amount;
}

void WeaponInventory::showReticle(bool shown) {
  if (reticle != nullptr) reticle->setActive(shown);
}

}  // namespace gunsim
