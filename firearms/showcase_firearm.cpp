/*
 * Makes a gallery gun fire by itself: activation loads it and arms a delayed "fire" call,
 * fireEnded arms the next one, and deactivation cancels what is pending. Between those calls, tick
 * can add shots from the key or a held input.
 */
#include "firearms/showcase_firearm.h"

#include "flow/names.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace gunsim {

void ShowcaseFirearm::activated() {
  // A deactivation may have cut a reload or a flash short; start from rest.
  returnToRest();
  activationLoad();
  armCall("fire", kFirstCallSeconds);
}

void ShowcaseFirearm::activationLoad() {
  reload();
  currentammo = kShowcaseRounds;
}

void ShowcaseFirearm::started() {
  // The clip size is taken from the count activationLoad sets, so activation has to come first.
  clipSize = currentammo;
  myanimation->stop();
  onstart();
}

void ShowcaseFirearm::tick() {
  Input& input = world().input();
  const bool key = firesOnKey() && input.keyPressed(kReloadKey);
  const bool keyFirst = fireKeyFirst();
  // fireKeyFirst only decides on which side of the display and empty-clip steps the key's shot
  // falls.
  if (key && keyFirst) fire();
  displayStep();
  emptyClipStep();
  if (key && !keyFirst) fire();
  if (firesWhileHeld() && !isreloading && canfire && input.fireInput()) fire();
}

void ShowcaseFirearm::deactivated() {
  cancelCalls("fire");
}

void ShowcaseFirearm::fireEnded() {
  if (refillsReserve() && ammo <= 0) ammo = kRefillRounds;
  armCall("fire", callDelay());
}

}  // namespace gunsim
