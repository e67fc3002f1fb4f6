#pragma once

#include <vector>

#include "platform/core/game_time.h"

namespace gunsim {

class AnimationPlayer;

/// Every animation player in the world, advanced once a frame.
class AnimationSystem {
 public:
  void add(AnimationPlayer& player);
  void remove(AnimationPlayer& player);
  void advance(Micros now);

 private:
  std::vector<AnimationPlayer*> players_;
};

}  // namespace gunsim
