#pragma once

#include "app/options.h"
#include "app/prefs_slot.h"
#include "platform/core/world.h"
#include "platform/files/asset_root.h"
#include "platform/level/assets.h"
#include "platform/level/kinds.h"

namespace gunsim {

/// The game as the executable sets it up: every component kind, the level
/// design of the asset folder (the one given, else the game's own, found
/// beside the executable, in its installed share folder or in the source
/// tree), the preference store of the data folder, and
/// a World of the options' seed and screen size with every scene installed,
/// its first scene loaded.
class Game {
 public:
  /// Throws LevelError for level data that cannot work and UsageError for
  /// level data that is nowhere to be found or a starting scene it does not
  /// have.
  explicit Game(const Options& options);
  /// The same game on `store` in place of the data folder's store.
  Game(const Options& options, std::unique_ptr<Prefs> store);
  ~Game();
  // The World holds references into the kinds, the assets and the store.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  [[nodiscard]] World& world() { return world_; }
  [[nodiscard]] const Assets& assets() const { return assets_; }
  /// The game's files, by the index of the asset folder (the fonts among them).
  [[nodiscard]] const AssetRoot& files() const { return files_; }

 private:
  Kinds kinds_;
  std::filesystem::path assetDir_;
  AssetRoot files_;
  Assets assets_;
  PrefsSlot prefs_;
  World world_;
};

}  // namespace gunsim
