/*
 * Launches a grenade when a barrel's flash goes from hidden to shown, by comparing it with the
 * state kept from the previous tick; activated() must run before tick(), since it sizes that list.
 */
#include "firearms/barrel_launch.h"

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void BarrelLaunch::describe(Describe<BarrelLaunch>& d) {
  d.field("grenade", &BarrelLaunch::grenade).field("barrels", &BarrelLaunch::barrels);
}

std::string BarrelLaunch::check() const {
  if (grenade == nullptr) return "'grenade' is required";
  for (const Ref<Object>& barrel : barrels) {
    if (barrel == nullptr) return "'barrels' has an empty entry";
  }
  return {};
}

void BarrelLaunch::activated() {
  // A flash left on while the gun was away is no new shot.
  shown_.clear();
  for (const Ref<Object>& barrel : barrels)
    shown_.push_back(barrel != nullptr && barrel->activeSelf());
}

void BarrelLaunch::tick() {
  for (std::size_t i = 0; i < barrels.size(); ++i) {
    Object* flash = barrels[i].get();
    const bool shown = flash != nullptr && flash->activeSelf();
    // A flash lit over several ticks launches once: seen as false, true, true, false, it clones at
    // the first true only.
    if (shown && !shown_[i]) world().clone(*grenade, flash->position(), flash->rotation());
    shown_[i] = shown;
  }
}

}  // namespace gunsim
