/*
 * Spins the pickup frame by frame until the inventory's object comes within reach, then adds the
 * grenades and destroys the pickup.
 */
#include "melee/grenade_pickup.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/world.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

namespace {
constexpr float kTurnDegreesPerSecond = 90.0f;
}  // namespace

void GrenadePickup::describe(Describe<GrenadePickup>& d) {
  d.field("amount", &GrenadePickup::amount)
      .field("reach", &GrenadePickup::reach)
      .field("inventory", &GrenadePickup::inventory);
}

std::string GrenadePickup::check() const {
  if (inventory == nullptr) return "'inventory' is required";
  if (amount < 1) return "'amount' must be at least 1";
  return {};
}

void GrenadePickup::tick() {
  World& w = world();
  Object& self = object();
  // Scaled by frame time, so the rate does not depend on the frame rate: a frame of 0.02 s turns
  // it 1.8 degrees. Multiplying from the left turns it about the parent's vertical axis, even when
  // the pickup is tilted.
  self.setLocalRotation(
      glm::angleAxis(glm::radians(kTurnDegreesPerSecond * w.deltaTime()), glm::vec3(0, 1, 0)) *
      self.localRotation());
  if (inventory == nullptr) return;
  if (glm::distance(inventory->object().position(), self.position()) > reach) return;
  inventory->grenades += amount;
  w.destroy(self, 0.0f);
}

}  // namespace gunsim
