#pragma once

#include "app/game_kinds.h"
#include "platform/core/world.h"
#include "platform/level/assets.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"

namespace gunsim {

/// The game's kinds and its shipped level data, and a world over them whose
/// log stays quiet so that a benchmark's output is its figures alone.
struct GameWorld {
  explicit GameWorld(Prefs& prefs) : assets(load(kinds)), world(kinds, prefs) {
    world.log().setEcho(false);
  }

  Kinds kinds;
  const Assets assets;
  World world;

 private:
  static Assets load(Kinds& kinds) {
    addGameKinds(kinds);
    return loadAssets(GUNSIM_ASSET_DIR, kinds);
  }
};

}  // namespace gunsim
