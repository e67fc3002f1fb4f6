/*
 * Holds plain pointers to players, which add and remove themselves, and advances those playing on
 * objects not yet destroyed.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animation_player.h"

namespace gunsim {

void AnimationSystem::add(AnimationPlayer& player) {
  players_.push_back(&player);
}

void AnimationSystem::remove(AnimationPlayer& player) {
  std::erase(players_, &player);
}

void AnimationSystem::advance(Micros now) {
  // An index stays usable if players_ grows during the loop; an iterator might not.
  for (std::size_t i = 0; i < players_.size(); ++i) {
    AnimationPlayer* p = players_[i];
    if (p->isPlaying() && !p->object().destroyed()) p->advance(now);
  }
}

}  // namespace gunsim
