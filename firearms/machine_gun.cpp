#include "firearms/machine_gun.h"

#include "firearms/range_firearm.h"
#include "firearms/showcase_firearm.h"
#include "platform/anim/anim_clip.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace gunsim {

template <class Control>
void MachineGun<Control>::fire() {
  if (this->clipPlaying() && nextbullet != nullptr) nextbullet->setActive(true);
  Control::fire();
}

template <class Control>
void MachineGun<Control>::shoot() {
  if (nextbullet != nullptr) nextbullet->setActive(false);
  Control::shoot();
}

template <class Control>
void MachineGun<Control>::displayStep() {
  const std::int32_t n = this->currentammo;
  const auto rounds = belt();
  if (n >= kBeltRounds) {
    for (auto* round : rounds) (*round)->setActive(true);
    nextbullet = nullptr;
    return;
  }
  // Seven loaded leaves the belt as the last shot or refill left it.
  if (n == kBeltRounds - 1) return;
  // From six down to one the round after the count is the next in line and
  // stays shown; the ones beyond it go. None loaded takes the whole belt.
  const int next = n > 0 ? n : 0;
  const int firstHidden = n > 0 ? n + 1 : 0;
  for (int i = kBeltRounds - 1; i >= firstHidden; --i) (*rounds[i])->setActive(false);
  nextbullet = *rounds[next];
}

template <class Control>
typename Firearm::ReloadMotion MachineGun<Control>::reloadMotion() const {
  const std::int32_t loaded = this->currentammo;
  const bool nearlyEmpty = loaded >= 1 && loaded <= kShortReloadRounds;
  if (nearlyEmpty || this->ammo < kShortReloadRounds) return {reload2Anim, reload2Sound};
  return {this->reloadAnim, this->reloadSound};
}

template <class Control>
void MachineGun<Control>::totallyEmptyStep() {
  // The axis alone: the fire button plays no part here.
  if (this->world().input().fireAxis() > kClickAxis) {
    this->clickIfSilent();
  } else {
    this->canreload = true;
  }
}

template class MachineGun<RangeFirearm>;
template class MachineGun<ShowcaseFirearm>;

}  // namespace gunsim
