/*
 * Keeps one weapon of a list active and turns input into messages for it. The index held is the
 * state the methods share: next moves it on, show applies it to the objects and the inventory, and
 * tick sends attacks to the weapon it selects.
 */
#include "melee/weapon_rack.h"

#include "platform/core/world.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void WeaponRack::describe(Describe<WeaponRack>& d) {
  d.field("weapons", &WeaponRack::weapons)
      .field("inventory", &WeaponRack::inventory)
      .internal("held", &WeaponRack::held)
      .operation("next", &WeaponRack::next);
}

std::string WeaponRack::check() const {
  if (weapons.empty()) return "a rack needs at least one weapon";
  for (const auto& w : weapons) {
    if (w == nullptr) return "'weapons' has an empty entry";
  }
  return {};
}

void WeaponRack::activated() {
  show();
}

void WeaponRack::tick() {
  const Input& in = world().input();
  // Switching comes before the attack, so when both inputs arrive in one frame the attack goes to
  // the new weapon.
  if (in.keyPressed("Q") || in.namedPressed("Switch")) next();
  if (in.keyPressed("F") || in.namedPressed("Melee") || in.named(Input::kFire1)) {
    if (Object* weapon = weapons[static_cast<std::size_t>(held)].get()) {
      world().broadcast(*weapon, "melee");
    }
  }
}

void WeaponRack::next() {
  // Wraps round: with three weapons, slot 2 is followed by slot 0. The list must not be empty, or
  // the remainder would divide by zero; check refuses such a rack.
  held = (held + 1) % static_cast<std::int32_t>(weapons.size());
  show();
  if (Object* weapon = weapons[static_cast<std::size_t>(held)].get()) {
    world().broadcast(*weapon, "doNormal");
  }
}

void WeaponRack::show() {
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    // An entry that yields null keeps its slot, so next can still land on it, and then no weapon
    // is active.
    if (Object* weapon = weapons[i].get()) weapon->setActive(static_cast<std::int32_t>(i) == held);
  }
  if (inventory != nullptr) inventory->currentWeapon = held;
}

}  // namespace gunsim
