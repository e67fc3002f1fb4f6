/*
 * Runs the revolver's reload as a timed sequence: setreload opens the cylinder, starts ejectshell
 * beside itself, then loads one chamber per clip until the clip is full, the reserve is spent or
 * no chamber is left. bulletactivator links the sequence to the display: setreload raises it and
 * showCylinder turns it into visible rounds. Both showCylinder and chamberClip go through
 * kFillOrder, so the round that appears and the clip that plays belong to the same chamber.
 */
#include "firearms/revolver.h"

#include <algorithm>
#include <array>
#include <string>

#include "firearms/range_firearm.h"
#include "firearms/showcase_firearm.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace gunsim {

namespace {

// The chambers in the order a reload fills them: the n-th round loaded goes
// into chamber kFillOrder[n - 1], and n loaded rounds show exactly those.
constexpr std::array<std::int32_t, 6> kFillOrder{5, 6, 3, 4, 2, 1};

// Shares of the opening clip: the cylinder swings out, then the cases drop.
constexpr float kOpenShare = 0.6f;
// The two shares add up to 1, so setreload waits out the whole opening clip before the first round
// goes in.
constexpr float kDropShare = 0.4f;

}  // namespace

template <class Control>
bool Revolver<Control>::mayBeEmpty(std::string_view field) const {
  return field == "reloadonceAnim" || field == "meleeweapon";
}

template <class Control>
void Revolver<Control>::beginReload() {
  this->start(setreload());
}

template <class Control>
void Revolver<Control>::returnToRest() {
  if (this->isreloading) {
    // setreload shows a round before counting it: cut short with 3 counted and 4 shown, the
    // display drops back to 3.
    bulletactivator = std::clamp(this->currentammo, 0, kChambers);
    this->myanimation->settle(*reloadlastAnim);
  }
  Control::returnToRest();
}

template <class Control>
void Revolver<Control>::showCylinder() {
  if (bulletactivator < 0 || bulletactivator > kChambers) return;
  const std::array<Object*, 6> rounds{bullet1.get(), bullet2.get(), bullet3.get(),
                                      bullet4.get(), bullet5.get(), bullet6.get()};
  for (std::int32_t place = 0; place < kChambers; ++place) {
    // With 3 loaded, chambers 5, 6 and 3 show and 4, 2 and 1 are hidden.
    rounds[static_cast<std::size_t>(kFillOrder[place] - 1)]->setActive(place < bulletactivator);
  }
}

template <class Control>
const AnimClip* Revolver<Control>::chamberClip(std::int32_t loaded) const {
  if (loaded >= kChambers) return nullptr;
  const std::array<const AnimClip*, 6> clips{reloadB1Anim, reloadB2Anim, reloadB3Anim,
                                             reloadB4Anim, reloadB5Anim, reloadB6Anim};
  // With 2 loaded, kFillOrder[2] is 3, so reloadB3Anim is picked. A negative count would index out
  // of bounds, which is why setreload raises it to 0 first.
  return clips[static_cast<std::size_t>(kFillOrder[loaded] - 1)];
}

template <class Control>
void Revolver<Control>::playSound(const Sound& sound) {
  this->myAudioSource->clip = &sound;
  this->myAudioSource->play();
}

template <class Control>
Sequence Revolver<Control>::setreload() {
  this->isreloading = true;
  this->canaim = false;
  playSound(*toreloadSound);
  this->myanimation->play(toreloadAnim->name);
  const float opening = toreloadAnim->length;
  co_await seconds(kOpenShare * opening);

  // Started as its own sequence, so its delay does not hold up the loading.
  this->start(ejectshell(this->shellejectdelay));
  bulletactivator = this->currentammo;
  co_await seconds(kDropShare * opening);

  while (this->currentammo != this->clipSize && this->ammo > 0) {
    // A count below zero (a gallery gun shot on past empty) is an empty cylinder.
    bulletactivator = std::max(bulletactivator, 0);
    const AnimClip* chamber = chamberClip(bulletactivator);
    if (chamber == nullptr) {
      // More rounds asked for than the cylinder holds: it closes full.
      this->world().log().line(this->object().path() + ": no empty chamber follows " +
                               std::to_string(bulletactivator) + " loaded; the cylinder closes");
      break;
    }
    this->myanimation->play(chamber->name);
    playSound(*reloadonceSound);
    ++bulletactivator;
    co_await seconds(chamber->length);
    // Reserve and count change together, after the wait, so a reload stopped in mid-clip takes
    // nothing from the reserve.
    --this->ammo;
    ++this->currentammo;
  }

  playSound(*reloadlastSound);
  this->myanimation->play(reloadlastAnim->name);
  co_await seconds(reloadlastAnim->length);
  this->isreloading = false;
  this->canaim = true;
}

template <class Control>
Sequence Revolver<Control>::ejectshell(float waitTime) {
  co_await seconds(waitTime);
  World& w = this->world();
  // Counted after the wait: with clipSize 6 and 2 rounds held by then, 4 cases drop; a full
  // cylinder drops none.
  for (std::int32_t left = this->clipSize - this->currentammo; left > 0; --left) {
    w.clone(*this->shell, this->shellPos->position(), this->shellPos->rotation());
  }
}

// The member bodies live in this source file, so another control would need its own line here to
// link.
template class Revolver<RangeFirearm>;
template class Revolver<ShowcaseFirearm>;

}  // namespace gunsim
